// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/frame_pacer.h"
#include "shell/platform.h"
#include "shell/program.h"
#include "view/canvas.h"

// One press of a button of an open dialog, after typing into its fields.
struct DialogAnswer {
  std::string dialog;  // the template name the answer is meant for
  std::vector<std::pair<std::uint16_t, std::string>> typed;
  std::uint16_t press;
};

using ItemTexts = std::map<std::uint16_t, std::string>;

// A window system without windows: dialogs are answered from a script, and
// everything the shell asks for is written down. Its menu and close box go
// through the program's CommandGate, and a run's controls to its FramePacer,
// as on every real platform.
class FakePlatform final : public Platform {
 public:
  explicit FakePlatform(Canvas& canvas) : canvas_(canvas) {}

  void Attach(Program& program) { program_ = &program; }
  // The menu: one command, as a click on the menu bar sends it.
  void Choose(std::uint16_t command);
  // The close box.
  void Close();

  void ShowDialog(const DialogTemplate& dialog, DialogProc procedure, Program& program) override;
  void SetItemText(DialogHandle dialog, std::uint16_t item, std::string_view text) override;
  std::string GetItemText(DialogHandle dialog, std::uint16_t item) override;
  void EndDialog(DialogHandle dialog) override;
  void ShowMessage(DialogHandle owner, std::string_view title, std::string_view text) override;
  void SendCommand(std::uint16_t command) override;
  void Erase() override;
  void Present() override { ++presents; }
  void PresentFrame() override;
  // Moves the clock on to `until`, as if it had waited; a wait without end
  // that the script has no control for stops the run.
  void WaitForInput(std::int64_t until) override;
  void ShowRunState(RunState state) override;
  // A clock that moves by clockStep at every reading and with every wait,
  // and only then; with cpuClock, the thread's CPU time, which a wait does
  // not move.
  std::int64_t Nanoseconds() override;
  void DestroyMainWindow() override;
  void PostQuit(int exitCode) override;

  std::deque<DialogAnswer> script;
  // The close box is clicked after this many frames of a run; never when < 0.
  int closeAfterFrames = -1;
  // Escape is pressed after this many frames of a run; never when < 0.
  int escapeAfterFrames = -1;
  // Run controls pressed after the given frame of a run, one at each wait
  // from then on: a frame number of 0 means from the first wait.
  std::deque<std::pair<int, RunControl>> controls;
  // Called at every frame of a run, after the counts above.
  std::function<void()> atFrame;
  // A menu command chosen at the first frame of a run.
  std::uint16_t menuAtFirstFrame = 0;
  // The close box is clicked when a paused run waits for the user.
  bool closeWhenPaused = false;
  // The close box is clicked once the clock has passed this; never when < 0.
  std::int64_t closeAt = -1;
  bool closeRequested = false;
  std::int64_t now = 0;
  std::int64_t clockStep = 0;
  bool cpuClock = false;
  // The clock when the main window was destroyed, whether a command was
  // still in progress then, and the clock at every frame shown.
  std::int64_t destroyedAt = -1;
  bool destroyedInCommand = false;
  std::vector<std::int64_t> frameTimes;
  // The window's title at every change, and the waits a run asked for.
  std::vector<std::string> titles;
  int waits = 0;

  // What happened, in order: "open MyDialog", "press 200", "command 1005",
  // "erase", "message", "destroy", "quit 0", "unanswered MyDialog".
  std::vector<std::string> log;
  // The texts of each dialog's items once its procedure initialised them.
  std::vector<ItemTexts> shown;
  // The texts of a dialog that stayed open after a press.
  std::vector<ItemTexts> keptOpen;
  std::vector<std::string> messages;
  // Frames shown during runs, and pictures shown otherwise.
  int frames = 0;
  int presents = 0;

 private:
  struct OpenDialog {
    DialogHandle handle;
    ItemTexts texts;
    bool ended;
  };
  OpenDialog* Find(DialogHandle dialog);
  void CloseWhenDue();

  Canvas& canvas_;
  Program* program_ = nullptr;
  std::vector<OpenDialog> open_;
  DialogHandle nextHandle_ = 1;
};
