// SPDX-License-Identifier: MIT
#include "tests/support/fake_platform.h"

#include "resources/resource_ids.h"
#include "resources/templates.h"
#include "shell/main_window.h"
#include "tests/support/thread_clock.h"

void FakePlatform::Choose(std::uint16_t command) {
  // Menu choices go through the program's gate. With no program attached they are dropped.
  if (program_ != nullptr) {
    program_->gate.Menu(*program_, command);
  }
}

void FakePlatform::Close() {
  // The flag is set before the gate runs, so CloseWhenDue never asks a second time.
  closeRequested = true;
  if (program_ != nullptr) {
    program_->gate.Close(*program_);
  }
}

FakePlatform::OpenDialog* FakePlatform::Find(DialogHandle dialog) {
  for (OpenDialog& open : open_) {
    if (open.handle == dialog) {
      return &open;
    }
  }
  return nullptr;
}

void FakePlatform::ShowDialog(const DialogTemplate& dialog, DialogProc procedure,
                              Program& program) {
  const std::string name = dialog.name;
  // Each dialog gets a new handle and starts with the text of every control that has an id; a
  // control with no text starts empty.
  OpenDialog open{nextHandle_++, {}, false};
  for (const ControlTemplate& control : dialog.controls) {
    if (control.id != IDC_NONE) {
      open.texts[control.id] = control.text == nullptr ? "" : control.text;
    }
  }
  const DialogHandle handle = open.handle;
  open_.push_back(open);
  log.push_back("open " + name);
  procedure(program, handle, WM_INITDIALOG, 0);
  // The dialog is looked up again each time, because the procedure may open nested dialogs, and
  // open_ can grow while it runs.
  shown.push_back(Find(handle)->texts);

  while (!Find(handle)->ended) {
    // Answers are used in script order. When the next answer is for another dialog or there is
    // none, the loop logs it and leaves the dialog as it is.
    if (script.empty() || script.front().dialog != name) {
      log.push_back("unanswered " + name);
      break;
    }
    const DialogAnswer answer = script.front();
    script.pop_front();
    for (const auto& [item, text] : answer.typed) {
      Find(handle)->texts[item] = text;
    }
    log.push_back("press " + std::to_string(answer.press));
    procedure(program, handle, WM_COMMAND, answer.press);
    if (!Find(handle)->ended) {
      // Texts of a dialog that stays open after a press are kept, so a test can see what the
      // procedure wrote back.
      keptOpen.push_back(Find(handle)->texts);
    }
  }
  // Nested dialogs have already popped themselves, so this dialog is the last one.
  open_.pop_back();
}

void FakePlatform::SetItemText(DialogHandle dialog, std::uint16_t item, std::string_view text) {
  if (OpenDialog* open = Find(dialog)) {
    open->texts[item] = std::string(text);
  }
}

std::string FakePlatform::GetItemText(DialogHandle dialog, std::uint16_t item) {
  OpenDialog* open = Find(dialog);
  // operator[] adds an empty entry for an item that was never set.
  return open != nullptr ? open->texts[item] : std::string();
}

void FakePlatform::EndDialog(DialogHandle dialog) {
  if (OpenDialog* open = Find(dialog)) {
    open->ended = true;
  }
}

void FakePlatform::ShowMessage(DialogHandle, std::string_view, std::string_view text) {
  log.push_back("message");
  messages.emplace_back(text);
}

void FakePlatform::SendCommand(std::uint16_t command) {
  log.push_back("command " + std::to_string(command));
  if (program_ != nullptr) {
    MainWndProc(*program_, WM_COMMAND, command);
  }
}

void FakePlatform::Erase() {
  log.push_back("erase");
  canvas_.EraseToBlack();
}

void FakePlatform::PresentFrame() {
  ++frames;
  frameTimes.push_back(Nanoseconds());
  // Triggers keyed to frame counts: a Stop, a close, a menu choice on the first frame, the test's
  // hook, then a close at a set time.
  if (frames == escapeAfterFrames) {
    program_->pacer.Control(RunControl::Stop);
  }
  if (frames == closeAfterFrames) {
    Close();
  }
  if (frames == 1 && menuAtFirstFrame != 0) {
    Choose(menuAtFirstFrame);
  }
  if (atFrame) {
    atFrame();
  }
  CloseWhenDue();
}

void FakePlatform::WaitForInput(std::int64_t until) {
  ++waits;
  bool heard = false;
  // A queued control is delivered once the frame count reaches its frame number.
  if (!controls.empty() && controls.front().first <= frames) {
    program_->pacer.Control(controls.front().second);
    controls.pop_front();
    heard = true;
  }
  // A wait with no end and nothing queued would block forever. The fake either closes or logs it
  // and sends Stop.
  if (!heard && until == kNever && closeWhenPaused) {
    Close();
    return;
  }
  if (!heard && until == kNever) {
    log.push_back("unanswered wait");
    program_->pacer.Control(RunControl::Stop);
    return;
  }
  // The fake clock jumps to the end of a timed wait that nothing answered. The CPU clock is left
  // alone.
  if (!heard && !cpuClock && until > now) {
    now = until;
  }
  CloseWhenDue();
}

void FakePlatform::CloseWhenDue() {
  if (!closeRequested && closeAt >= 0 && Nanoseconds() >= closeAt) {
    Close();
  }
}

void FakePlatform::ShowRunState(RunState state) {
  titles.emplace_back(WindowTitle(state));
}

std::int64_t FakePlatform::Nanoseconds() {
  // With cpuClock set, this is the thread's real CPU time. Otherwise every read moves the fake
  // clock on by clockStep.
  return cpuClock ? ThreadCpuNanoseconds() : now += clockStep;
}

void FakePlatform::DestroyMainWindow() {
  destroyedAt = Nanoseconds();
  // Records whether the window was destroyed while a gate command was still running.
  destroyedInCommand = program_ != nullptr && program_->gate.busy();
  log.push_back("destroy");
  if (program_ != nullptr) {
    MainWndProc(*program_, WM_DESTROY, 0);
  }
}

void FakePlatform::PostQuit(int exitCode) {
  log.push_back("quit " + std::to_string(exitCode));
}
