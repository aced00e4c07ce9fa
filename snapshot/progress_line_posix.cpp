// SPDX-License-Identifier: MIT
#include "snapshot/progress_line.h"

// Every terminal the POSIX build meets speaks the VT100's sequences.
bool TerminalErasesLines() {
  return true;
}
