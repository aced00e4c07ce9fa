// SPDX-License-Identifier: MIT
// The browser edition's entry points: main sets up the program and shows the
// start-up picture, then the page calls in for every menu command.

#include <emscripten/emscripten.h>

#include <cstdio>

#include "resources/resource_names.h"
#include "resources/templates.h"
#include "shell/frame_pacer.h"
#include "shell/program.h"
#include "shell/startup_picture.h"
#include "shell/web/web_platform.h"
#include "view/raster_canvas.h"
#include "view/run_drawing.h"

namespace {

// The program lives as long as the page; main returns at once.
WebPlatform& ThePlatform() {
  static WebPlatform platform;
  return platform;
}

Program& TheProgram() {
  static Program program{ThePlatform(), ThePlatform().canvas()};
  return program;
}

// clang-format off
EM_JS(void, page_add_menu_item, (const char* text, int command), {
  Module.page.addMenuItem(UTF8ToString(text), command);
});
// The page address's ?pace=YEARS into `buffer`; false when there is none.
EM_JS(bool, page_pace, (char* buffer, int size), {
  const pace = new URLSearchParams(location.search).get('pace');
  if (pace === null) {
    return false;
  }
  stringToUTF8(pace, buffer, size);
  return true;
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_menu_command(int command) {
  ThePlatform().OnMenuCommand(static_cast<std::uint16_t>(command));
}

// A Start and its whole run on a canvas of its own, without frames: what
// orbit_bench's drawn runs time natively. It stays in the shipped module, so
// that scripts/web bench times the very build a user gets (the same
// optimisation and asyncify instrumentation), at the cost of a few bytes.
EMSCRIPTEN_KEEPALIVE void web_draw_run(double distance, double speed, double duration, double step,
                                       double markers) {
  static RasterCanvas canvas;
  DrawWholeRun(canvas, OrbitParams{distance, speed, duration, step, markers});
}

}  // extern "C"

int main() {
  WebPlatform& platform = ThePlatform();
  char pace[64] = {};
  if (page_pace(pace, sizeof pace) && !ParsePace(pace, TheProgram().pace)) {
    std::fprintf(stderr, "?pace= takes a number of years, 0 or more\n");
  }
  platform.Attach(TheProgram());
  if (const MenuTemplate* menu = FindMenu(kMenuName)) {
    for (const MenuItemTemplate& item : menu->items) {
      page_add_menu_item(item.text, item.command);
    }
  }
  DrawStartupPicture(platform.canvas());
  platform.Present();
  return 0;
}
