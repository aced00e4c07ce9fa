// SPDX-License-Identifier: MIT
#include "shell/command_gate.h"

#include "shell/frame_pacer.h"
#include "shell/main_window.h"
#include "shell/platform.h"
#include "shell/program.h"

void CommandGate::Menu(Program& program, std::uint16_t command) {
  if (busy_ || ended_) {
    return;
  }
  // While this is set, further menu commands (from a dialog or a run's input loop) are dropped,
  // and Close only records that a close was asked for.
  busy_ = true;
  MainWndProc(program, WM_COMMAND, command);
  busy_ = false;
  if (closeRequested_) {
    EndProgram(program);
  }
}

void CommandGate::Close(Program& program) {
  if (ended_) {
    return;
  }
  if (busy_) {
    closeRequested_ = true;
    // The queued Stop makes the run's next pacer step stop it, so the command returns, and Menu
    // then ends the program.
    program.pacer.Control(RunControl::Stop);
    return;
  }
  EndProgram(program);
}

void CommandGate::EndProgram(Program& program) {
  if (ended_) {
    return;
  }
  ended_ = true;
  program.platform.DestroyMainWindow();
}
