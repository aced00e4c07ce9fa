// SPDX-License-Identifier: MIT
#include "shell/dialog_procs.h"

#include <string>

#include "model/calculation_run.h"
#include "model/run_rule.h"
#include "resources/resource_ids.h"
#include "shell/product_name.h"
#include "view/number_text/number_text.h"

namespace {

constexpr int kShownDigits = 3;
constexpr int kStepCountDigits = 6;

template <int Digits>
void ShowNumber(Program& program, DialogHandle dialog, std::uint16_t item, double value) {
  // Digits is a template argument so the buffer's size is a compile-time constant. The number is
  // formatted into it and handed to the dialog item.
  char text[FormatBufferSize(Digits)];
  program.platform.SetItemText(dialog, item, FormatNumberInto(value, Digits, text));
}

double ReadNumber(Program& program, DialogHandle dialog, std::uint16_t item) {
  return ParseNumber(program.platform.GetItemText(dialog, item).c_str());
}

void ShowParams(Program& program, DialogHandle dialog) {
  const OrbitParams& p = program.params;
  ShowNumber<kShownDigits>(program, dialog, IDC_DISTANCE, p.distance);
  ShowNumber<kShownDigits>(program, dialog, IDC_SPEED, p.speed);
  ShowNumber<kShownDigits>(program, dialog, IDC_DURATION, p.duration);
  ShowNumber<kShownDigits>(program, dialog, IDC_TIMESTEP, p.timeStep);
  ShowNumber<kShownDigits>(program, dialog, IDC_MARKER_INTERVAL, p.markerInterval);
}

// Reads every field afresh and unchecked. AcceptParams decides whether the values are kept.
OrbitParams ReadParams(Program& program, DialogHandle dialog) {
  OrbitParams p;
  p.distance = ReadNumber(program, dialog, IDC_DISTANCE);
  p.speed = ReadNumber(program, dialog, IDC_SPEED);
  p.duration = ReadNumber(program, dialog, IDC_DURATION);
  p.timeStep = ReadNumber(program, dialog, IDC_TIMESTEP);
  p.markerInterval = ReadNumber(program, dialog, IDC_MARKER_INTERVAL);
  return p;
}

// Names each field the user has to change, and what it needs.
std::string RefusalMessage(const RunRefusal& refusal) {
  std::string message;
  if (refusal.timeStep) {
    constexpr int kDigits = 2;
    char smallest[FormatBufferSize(kDigits)];
    message +=
        "Calculation time step: enter a positive number of years, such as 0.001. "
        "Steps below about " +
        std::string(FormatNumberInto(SmallestRunStep(), kDigits, smallest)) +
        " years are too small for a run to finish.\n";
  }
  if (refusal.duration) {
    message += "Duration of calculation: enter a finite number of years, such as 3.\n";
  }
  // Each field's line ends in a newline. The last one is removed so the message does not end with
  // a blank line.
  message.pop_back();
  return message;
}

void AcceptParams(Program& program, DialogHandle dialog) {
  const OrbitParams values = ReadParams(program, dialog);
  // A refusal leaves program.params and the dialog's fields as they were, and the dialog stays
  // open for the user to correct them.
  if (const RunRefusal refusal = RefusalOf(values)) {
    program.platform.ShowMessage(dialog, kProductName, RefusalMessage(refusal));
    return;
  }
  // Only accepted values are remembered. EndDialog then lets ShowDialog in the Start command
  // return, and that command goes on to begin the calculation with them.
  program.params = values;
  program.platform.EndDialog(dialog);
}

}  // namespace

bool ParamsDlgProc(Program& program, DialogHandle dialog, std::uint32_t message,
                   std::uintptr_t wParam) {
  if (message == WM_INITDIALOG) {
    // Fills the fields from the remembered parameters, so each Start shows the last accepted
    // values.
    ShowParams(program, dialog);
    return true;
  }
  // The button identifier is compared with the whole wParam, since commands here carry a zero
  // notification code.
  if (message == WM_COMMAND && wParam == IDC_PARAMS_GO) {
    AcceptParams(program, dialog);
    return true;
  }
  // False tells the platform the message was not handled here.
  return false;
}

bool ReadyDlgProc(Program& program, DialogHandle dialog, std::uint32_t message,
                  std::uintptr_t wParam) {
  if (message == WM_INITDIALOG) {
    // Cleared on every opening, so a dialog ended by the wait button leaves it 0, and OnConfirm
    // sends no CMD_RUN.
    program.flags.RunConfirmed = 0;
    ShowNumber<kStepCountDigits>(program, dialog, IDC_ITERATIONS, StepCount(program.orbit));
    return true;
  }
  if (message == WM_COMMAND && wParam == IDC_READY_WAIT) {
    program.platform.EndDialog(dialog);
    return true;
  }
  if (message == WM_COMMAND && wParam == IDC_READY_GO) {
    // Set before EndDialog because OnConfirm reads the flag as soon as ShowDialog returns.
    program.flags.RunConfirmed = 1;
    program.platform.EndDialog(dialog);
    return true;
  }
  return false;
}

bool AboutDlgProc(Program& program, DialogHandle dialog, std::uint32_t message,
                  std::uintptr_t wParam) {
  if (message == WM_INITDIALOG) {
    return true;
  }
  if (message == WM_COMMAND && wParam == IDC_ABOUT_OK) {
    program.platform.EndDialog(dialog);
    return true;
  }
  return false;
}
