// SPDX-License-Identifier: MIT
#include "shell/main_window.h"

#include <cassert>
#include <cstdint>

#include "resources/resource_ids.h"
#include "resources/resource_names.h"
#include "resources/templates.h"
#include "shell/dialog_procs.h"
#include "shell/platform.h"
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

// A run in the window: the platform shows frames as the run goes, says when
// it has to stop and keeps its time.
class WindowRun : public DrawnRun, private RunFrame {
 public:
  explicit WindowRun(Program& program)
      : DrawnRun(program.canvas, program.plot), program_(program) {}
  // Asked about every 10 ms of the platform's clock, so every question is
  // worth a look.
  bool KeepGoing() override {
    clockGate_.Open();
    return program_.platform.PresentDuringRun(*this);
  }
  std::int64_t Nanoseconds() override { return program_.platform.Nanoseconds(); }

 protected:
  bool AfterPoint(const OrbitState& s) override {
    clockGate_.CountPoint(s.stepsPerPlot);
    return program_.platform.PresentDuringRun(*this);
  }

 private:
  bool WorthAClockReading() override { return clockGate_.Due(); }
  void Complete() override { Flush(); }

  Program& program_;
  ClockReadingGate clockGate_;
};

// A run stopped with Escape leaves its picture and the menu to the user; one
// stopped by closing the window ends the program.
void OnRun(Program& program) {
  WindowRun run(program);
  RunCalculation(program.orbit, run);
  run.Flush();
  program.platform.Present();
  if (program.platform.CloseRequested()) {
    program.platform.DestroyMainWindow();
  }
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
      program.platform.DestroyMainWindow();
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
