// SPDX-License-Identifier: MIT
#include "shell/main_window.h"

#include <cassert>
#include <cstdint>
#include <string>

#include "resources/resource_ids.h"
#include "resources/resource_names.h"
#include "resources/templates.h"
#include "shell/dialog_procs.h"
#include "shell/platform.h"
#include "shell/product_name.h"
#include "view/run_drawing.h"

namespace {

void ShowDialogByName(Program& program, std::string_view name, DialogProc procedure) {
  const DialogTemplate* dialog = FindDialog(name);
  assert(dialog != nullptr && "the templates are built in: a missing one is a build fault");
  program.platform.ShowDialog(*dialog, procedure, program);
}

void OnStart(Program& program) {
  if (program.flags.SplashShown == 1) {
    program.platform.Erase();
    program.flags.SplashShown = 0;
  }
  ShowDialogByName(program, kParamsDialogName, ParamsDlgProc);
  BeginCalculation(program.canvas, program.plot, program.orbit, program.params);
  program.platform.Present();
  program.platform.SendCommand(CMD_CONFIRM);
}

void OnConfirm(Program& program) {
  ShowDialogByName(program, kReadyDialogName, ReadyDlgProc);
  if (program.flags.RunConfirmed == 1) {
    program.platform.SendCommand(CMD_RUN);
    program.flags.RunConfirmed = 0;
  }
}

// A run in the window, at the pace the FramePacer keeps: the platform shows
// the frames it asks for, waits where it says, and hands it the user's
// controls meanwhile.
class WindowRun : public DrawnRun {
 public:
  explicit WindowRun(Program& program) : DrawnRun(program.canvas, program.plot), program_(program) {
    program_.pacer.Begin(program_.pace, program_.orbit.duration, Nanoseconds());
    Show(RunState::Running);
  }
  ~WindowRun() override {
    program_.pacer.End();
    Show(RunState::Idle);
  }
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // Asked about every 10 ms of the platform's clock inside long batches, so
  // every question is worth a look; the picture shows the last point.
  bool KeepGoing() override { return Offer(lastPointAt_, true); }
  std::int64_t Nanoseconds() override { return program_.platform.Nanoseconds(); }

 protected:
  bool AfterPoint(const OrbitState& s) override {
    lastPointAt_ = BatchTime(s);
    clockGate_.CountPoint(s.stepsPerPlot);
    return Offer(lastPointAt_, false);
  }

 private:
  // Returns false when the run has to stop.
  bool Offer(double t, bool worthALook) {
    if (!worthALook && !program_.pacer.Due(t) && !clockGate_.Due()) {
      return true;
    }
    for (;;) {
      const PacerStep step = program_.pacer.Next(t, Nanoseconds());
      Show(program_.pacer.paused() ? RunState::Paused : RunState::Running);
      if (step.present) {
        Flush();
        program_.platform.PresentFrame();
      }
      if (step.stop) {
        return false;
      }
      if (!step.listen) {
        return true;
      }
      program_.platform.WaitForInput(step.until);
    }
  }

  void Show(RunState state) {
    if (state != shown_) {
      shown_ = state;
      program_.platform.ShowRunState(state);
    }
  }

  Program& program_;
  ClockReadingGate clockGate_;
  double lastPointAt_ = 0;
  RunState shown_ = RunState::Idle;
};

// A run stopped with Escape leaves its picture and the menu to the user; one
// stopped by closing the window ends the program once the command is over
// (see CommandGate).
void OnRun(Program& program) {
  WindowRun run(program);
  RunCalculation(program.orbit, run);
  run.Flush();
  program.platform.Present();
}

void OnCommand(Program& program, std::uint16_t command) {
  switch (command) {
    case CMD_START:
      OnStart(program);
      break;
    case CMD_ERASE:
      program.platform.Erase();
      break;
    case CMD_QUIT:
      program.gate.EndProgram(program);
      break;
    case CMD_ABOUT:
      ShowDialogByName(program, kAboutDialogName, AboutDlgProc);
      break;
    case CMD_CONFIRM:
      OnConfirm(program);
      break;
    case CMD_RUN:
      OnRun(program);
      break;
    default:
      break;
  }
}

}  // namespace

std::string WindowTitle(RunState state) {
  return state == RunState::Paused ? std::string(kProductName) + " (paused)" : kProductName;
}

std::intptr_t MainWndProc(Program& program, std::uint32_t message, std::uintptr_t wParam) {
  switch (message) {
    case WM_DESTROY:
      program.platform.PostQuit(0);
      return 0;
    case WM_COMMAND:
      OnCommand(program, static_cast<std::uint16_t>(wParam & 0xFFFF));
      return 0;
    default:
      // The picture is retained by the platform; painting needs nothing here.
      return 0;
  }
}
