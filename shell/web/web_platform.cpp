// SPDX-License-Identifier: MIT
// The one place that speaks to the page. The page_* functions below are the
// whole bridge: each hands one request to the page's script (page.js), which
// owns the DOM; the asynchronous ones suspend the module until the page
// answers.

#include "shell/web/web_platform.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>

#include "resources/resource_ids.h"
#include "shell/frame_pacer.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "view/plot_step.h"

namespace {

// clang-format off
EM_JS(void, page_present, (const std::uint8_t* rgba, int width, int height), {
  Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
// The page measures this width in pixels; ShowDialog hands it to AverageCharWidthOfAlphabet, and
// together with page_char_height it gives the metrics that turn dialog units into pixels.
EM_JS(int, page_alphabet_width, (), { return Module.page.alphabetWidth(); });
EM_JS(int, page_char_height, (), { return Module.page.charHeight(); });
EM_JS(void, page_open_dialog, (int handle, const char* title, int x, int y, int width, int height), {
  Module.page.openDialog(handle, UTF8ToString(title), x, y, width, height);
});
EM_JS(void, page_add_control, (int handle, const char* kind, int id, const char* text, int x, int y,
                               int width, int height, bool tabStop), {
  Module.page.addControl(handle, UTF8ToString(kind), id, UTF8ToString(text), x, y, width, height,
                         tabStop);
});
EM_JS(void, page_focus_control, (int handle, int index), {
  Module.page.focusControl(handle, index);
});
EM_JS(void, page_set_item_text, (int handle, int id, const char* text), {
  Module.page.setItemText(handle, id, UTF8ToString(text));
});
// The size counts one byte beyond the UTF-8 length, for the terminating zero. "Mars" gives 5.
// GetItemText sizes its buffer by it.
EM_JS(int, page_item_text_size, (int handle, int id), {
  return lengthBytesUTF8(Module.page.itemText(handle, id)) + 1;
});
// The page is asked for the text a second time. If the text grew between the two calls,
// stringToUTF8 cuts it to fit `size` bytes, zero included.
EM_JS(void, page_copy_item_text, (int handle, int id, char* buffer, int size), {
  stringToUTF8(Module.page.itemText(handle, id), buffer, size);
});
EM_JS(void, page_close_dialog, (int handle), { Module.page.closeDialog(handle); });
// Suspends the module until the page's promise settles with the id of the pressed control.
// ShowDialog calls it once per turn of its loop.
EM_ASYNC_JS(int, page_wait_for_press, (int handle), {
  return await Module.page.waitForPress(handle);
});
EM_ASYNC_JS(void, page_show_message, (const char* title, const char* text), {
  await Module.page.showMessage(UTF8ToString(title), UTF8ToString(text));
});
// Resolves after `ms` milliseconds (never when < 0), or earlier with the
// RunControl the user asked for; 0 when the time has come.
EM_ASYNC_JS(int, page_wait_for_run, (int ms), { return await Module.page.waitForRun(ms); });
// The page gets the RunState as its integer value, together with the title WindowTitle makes for
// it.
EM_JS(void, page_run_state, (int state, const char* title), {
  Module.page.runState(state, UTF8ToString(title));
});
EM_JS(void, page_program_ended, (), { Module.page.programEnded(); });
EM_JS(void, page_show_readouts, (const char* time, const char* acceleration, const char* speed), {
  Module.page.showReadouts(UTF8ToString(time), UTF8ToString(acceleration), UTF8ToString(speed));
});
EM_JS(void, page_clear_readouts, (), { Module.page.clearReadouts(); });
// clang-format on

const char* KindName(ControlKind kind) {
  // Gives the control kind name that page.js's addControl receives. A value outside the enum falls
  // through to "label" below.
  switch (kind) {
    case ControlKind::DefaultButton:
      return "default-button";
    case ControlKind::Button:
      return "button";
    case ControlKind::Label:
      return "label";
    case ControlKind::CentredLabel:
      return "centred-label";
    case ControlKind::Field:
      return "field";
    case ControlKind::ReadoutField:
      return "readout";
  }
  return "label";
}

}  // namespace

// Searches the stack of dialogs ShowDialog has open. A handle that is already closed or was never
// issued gives nullptr, and EndDialog then does nothing.
WebPlatform::OpenDialog* WebPlatform::FindOpen(DialogHandle dialog) {
  for (OpenDialog* open : openDialogs_) {
    if (open->handle == dialog) {
      return open;
    }
  }
  return nullptr;
}

// The OpenDialog lives on this call's stack, and openDialogs_ holds its address only while the
// call runs. A dialog opened from inside the procedure pushes above it and pops before it returns,
// so the pop_back below removes this one.
void WebPlatform::ShowDialog(const DialogTemplate& dialog, DialogProc procedure, Program& program) {
  const DialogFontMetrics metrics{AverageCharWidthOfAlphabet(page_alphabet_width()),
                                  page_char_height()};
  // Handles count up from 1 and are not reused while the module runs.
  OpenDialog open{nextHandle_++, false};
  const PixelRect frame =
      DialogUnitsToPixels(dialog.x, dialog.y, dialog.width, dialog.height, metrics);
  page_open_dialog(open.handle, dialog.title, frame.x, frame.y, frame.width, frame.height);
  // The index is the control's position in the template, which is what page_focus_control takes,
  // not the control's id.
  int firstTabStop = -1;
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const ControlTemplate& control = dialog.controls[i];
    const PixelRect r =
        DialogUnitsToPixels(control.x, control.y, control.width, control.height, metrics);
    const bool tabStop = (control.style & WS_TABSTOP) != 0;
    page_add_control(open.handle, KindName(control.kind), control.id, control.text, r.x, r.y,
                     r.width, r.height, tabStop);
    if (tabStop && firstTabStop < 0) {
      firstTabStop = static_cast<int>(i);
    }
  }

  // The dialog is pushed before WM_INITDIALOG so that EndDialog can find it from there on. A
  // procedure that ends the dialog during WM_INITDIALOG closes it without waiting for a press.
  openDialogs_.push_back(&open);
  // A procedure that returns true leaves the first focus to the platform.
  const bool platformFocus = procedure(program, open.handle, WM_INITDIALOG, 0);
  if (platformFocus && firstTabStop >= 0) {
    page_focus_control(open.handle, firstTabStop);
  }
  // Only the procedure's call to EndDialog sets `ended`. Each press goes to the procedure as a
  // WM_COMMAND whose wParam is the control id.
  while (!open.ended) {
    const int pressed = page_wait_for_press(open.handle);
    procedure(program, open.handle, WM_COMMAND, static_cast<std::uintptr_t>(pressed));
  }
  page_close_dialog(open.handle);
  openDialogs_.pop_back();
}

void WebPlatform::SetItemText(DialogHandle dialog, std::uint16_t item, std::string_view text) {
  // A string_view need not be zero-terminated, so a std::string copy supplies the terminator that
  // UTF8ToString reads up to.
  page_set_item_text(dialog, item, std::string(text).c_str());
}

std::string WebPlatform::GetItemText(DialogHandle dialog, std::uint16_t item) {
  const int size = page_item_text_size(dialog, item);
  std::string text(static_cast<std::size_t>(size), '\0');
  page_copy_item_text(dialog, item, text.data(), size);
  // Drops the zero stringToUTF8 wrote: for "Mars", size is 5, five bytes are filled, and four are
  // kept.
  text.resize(static_cast<std::size_t>(size - 1));
  return text;
}

void WebPlatform::EndDialog(DialogHandle dialog) {
  if (OpenDialog* open = FindOpen(dialog)) {
    open->ended = true;
  }
}

// The owner plays no part: the page shows the message on its own.
void WebPlatform::ShowMessage(DialogHandle, std::string_view title, std::string_view text) {
  page_show_message(std::string(title).c_str(), std::string(text).c_str());
}

void WebPlatform::SendCommand(std::uint16_t command) {
  if (program_ == nullptr) {
    return;
  }
  MainWndProc(*program_, WM_COMMAND, command);
  // The picture's read-outs, for those who cannot see it.
  if (command == CMD_RUN) {
    const ReadoutTexts texts = ReadoutTextsOf(program_->plot);
    page_show_readouts(texts.time.c_str(), texts.acceleration.c_str(), texts.speed.c_str());
  }
}

// The black canvas reaches the page at once, not with the next frame.
void WebPlatform::Erase() {
  canvas_.EraseToBlack();
  Present();
  // An erased picture shows no read-outs.
  page_clear_readouts();
}

// Each 32-bit canvas pixel becomes four bytes, red, green, blue and an opaque alpha. rgba_ is kept
// between frames, so its size changes only when the canvas does. A 640 by 480 canvas gives 307200
// pixels and 1228800 bytes.
void WebPlatform::Present() {
  const std::size_t count =
      static_cast<std::size_t>(canvas_.width()) * static_cast<std::size_t>(canvas_.height());
  rgba_.resize(count * 4);
  const std::uint32_t* pixels = canvas_.pixels();
  for (std::size_t i = 0; i < count; ++i) {
    const Rgb rgb = RgbOf(pixels[i]);
    rgba_[4 * i] = rgb.red;
    rgba_[4 * i + 1] = rgb.green;
    rgba_[4 * i + 2] = rgb.blue;
    rgba_[4 * i + 3] = 0xFF;
  }
  page_present(rgba_.data(), canvas_.width(), canvas_.height());
}

void WebPlatform::WaitForInput(std::int64_t until) {
  int ms = -1;
  if (until != kNever) {
    // Rounds up to whole milliseconds, so the wait never ends before `until`. 1.2 ms left gives
    // (1200000 + 999999) / 1000000 = 2. A deadline already past gives 0 or less, which the clamp
    // makes 0. kNever keeps -1, and the page then waits with no timeout.
    const std::int64_t left = (until - Nanoseconds() + 999'999) / 1'000'000;
    ms = static_cast<int>(std::clamp<std::int64_t>(left, 0, INT32_MAX));
  }
  const int control = page_wait_for_run(ms);
  // Only answers from PauseOrResume to Stop reach the pacer. Any other answer, the one that says
  // the time has come among them, changes nothing.
  if (program_ != nullptr && control >= static_cast<int>(RunControl::PauseOrResume) &&
      control <= static_cast<int>(RunControl::Stop)) {
    program_->pacer.Control(static_cast<RunControl>(control));
  }
}

void WebPlatform::ShowRunState(RunState state) {
  page_run_state(static_cast<int>(state), WindowTitle(state).c_str());
}

// The page has no window to destroy. WM_DESTROY goes through the main window procedure as on the
// desktop; with no program attached, the program ends directly.
void WebPlatform::DestroyMainWindow() {
  if (program_ != nullptr) {
    MainWndProc(*program_, WM_DESTROY, 0);
  } else {
    PostQuit(0);
  }
}

// The exit code goes nowhere; the page is only told that the program has ended.
void WebPlatform::PostQuit(int) {
  page_program_ended();
}

// Commands arriving before Attach are dropped.
void WebPlatform::OnMenuCommand(std::uint16_t command) {
  if (program_ != nullptr) {
    program_->gate.Menu(*program_, command);
  }
}
