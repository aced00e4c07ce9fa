// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

struct Program;

// One command at a time, as when a command held the one thread to its end:
// what the menu asks for while a command is in progress (a dialog open, a
// run drawing) is dropped. A close meanwhile stops a run at once, lets the
// command end, and then ends the program. Every platform hands its menu and
// its close box to this gate.
class CommandGate {
 public:
  // From the menu: handles the command to its end.
  void Menu(Program& program, std::uint16_t command);
  // From the close box, or Alt+F4.
  void Close(Program& program);
  // Destroys the main window, once; it answers with WM_DESTROY.
  void EndProgram(Program& program);

  bool busy() const { return busy_; }

 private:
  bool busy_ = false;
  bool closeRequested_ = false;
  bool ended_ = false;
};
