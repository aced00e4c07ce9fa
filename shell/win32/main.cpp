// SPDX-License-Identifier: MIT
#include <string>
#include <string_view>

#include "shell/frame_pacer.h"
#include "shell/main_window.h"
#include "shell/product_name.h"
#include "shell/program.h"
#include "shell/startup_picture.h"
#include "shell/win32/win32_platform.h"

// Last, after every header of ours (see there).
#include "shell/win32/windows_api.h"

namespace {

// --pace=YEARS anywhere on the command line; other words are ignored, as the
// program always ignored its command line.
double PaceFrom(const wchar_t* commandLine) {
  double pace = kDefaultPace;
  const std::wstring_view line(commandLine);
  constexpr std::wstring_view kOption = L"--pace=";
  const std::size_t at = line.find(kOption);
  if (at != std::wstring_view::npos) {
    const std::wstring_view value = line.substr(at + kOption.size());
    const std::wstring_view word = value.substr(0, value.find_first_of(L" \t\""));
    // The number's characters are ASCII; anything else is no number.
    std::string text;
    for (const wchar_t c : word) {
      text.push_back(c > 0 && c < 0x80 ? static_cast<char>(c) : '?');
    }
    if (!ParsePace(text, pace)) {
      const std::string_view name(kProductName);
      MessageBoxW(nullptr, L"--pace takes a number of years, 0 or more.",
                  std::wstring(name.begin(), name.end()).c_str(), MB_OK | MB_ICONWARNING);
    }
  }
  return pace;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  Win32Platform platform(instance);
  Program program{platform, platform.canvas()};
  program.pace = PaceFrom(commandLine);
  platform.Attach(program);
  DrawStartupPicture(platform.canvas());
  if (!platform.CreateMainWindow(showCommand)) {
    return 0;
  }
  return platform.RunMessageLoop();
}
