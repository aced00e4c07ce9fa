// SPDX-License-Identifier: MIT
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/startup_picture.h"
#include "shell/win32/win32_platform.h"

// Last, after every header of ours (see there).
#include "shell/win32/windows_api.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  Win32Platform platform(instance);
  Program program{platform, platform.canvas()};
  platform.Attach(program);
  DrawStartupPicture(platform.canvas());
  if (!platform.CreateMainWindow(showCommand)) {
    return 0;
  }
  return platform.RunMessageLoop();
}
