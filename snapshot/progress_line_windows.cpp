// SPDX-License-Identifier: MIT
#include "snapshot/progress_line.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Windows 10's console reads the VT100's sequences once asked to; older
// consoles, and a console that refuses, would print them as they are.
bool TerminalErasesLines() {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  return GetConsoleMode(error, &mode) != 0 &&
         SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}
