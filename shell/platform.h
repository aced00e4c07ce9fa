// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/steady_clock.h"

struct DialogTemplate;
struct Program;

// The messages the procedures answer, with the values the window system gives
// them.
enum WindowMessage : std::uint32_t {
  WM_DESTROY = 0x0002,
  WM_PAINT = 0x000F,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
};

// What the window shows of a run: the title while paused, and in the page
// the run's buttons.
enum class RunState { Idle, Running, Paused };

// Names one open dialog for as long as it is open.
using DialogHandle = int;

// Returns true when it handled the message. Commands carry the control or
// command identifier in wParam, with a zero notification code.
using DialogProc = bool (*)(Program& program, DialogHandle dialog, std::uint32_t message,
                            std::uintptr_t wParam);

// All the shell asks of the window system. One implementation shows real
// windows; the tests answer dialogs from a script.
class Platform {
 public:
  virtual ~Platform() = default;

  // Builds the dialog from its template, sends the procedure WM_INITDIALOG,
  // then delivers button presses as WM_COMMAND until the procedure calls
  // EndDialog. Returns only then: the dialog is modal.
  virtual void ShowDialog(const DialogTemplate& dialog, DialogProc procedure, Program& program) = 0;
  virtual void SetItemText(DialogHandle dialog, std::uint16_t item, std::string_view text) = 0;
  // The whole text of the item, however long.
  virtual std::string GetItemText(DialogHandle dialog, std::uint16_t item) = 0;
  virtual void EndDialog(DialogHandle dialog) = 0;
  // A modal message in front of the dialog; returns when the user has read it.
  virtual void ShowMessage(DialogHandle owner, std::string_view title, std::string_view text) = 0;

  // Handled by the main window procedure before this returns.
  virtual void SendCommand(std::uint16_t command) = 0;
  // Erases the whole client area to black.
  virtual void Erase() = 0;
  // Makes what was drawn on the canvas visible.
  virtual void Present() = 0;
  // During a run, where the shell's FramePacer says so:
  // Shows the picture at once, without waiting for the platform's own
  // painting.
  virtual void PresentFrame() = 0;
  // Handles the window system's pending messages, then waits for more until
  // `until` on Nanoseconds() (kNever: without end), and returns early once
  // one of them was for the run. Space, + and -, End and Escape (in the page
  // the run's buttons) go to program.pacer as RunControls, the close box to
  // program.gate; any other input of the user is dropped.
  virtual void WaitForInput(std::int64_t until) = 0;
  // Shows the title (WindowTitle) and, where there are any, the run's
  // controls for the state.
  virtual void ShowRunState(RunState state) = 0;
  // The clock a run is paced by, in nanoseconds from any origin. The
  // system's steady clock unless a platform has a better one.
  virtual std::int64_t Nanoseconds() { return SteadyNanoseconds(); }
  // Destroys the main window; it answers with WM_DESTROY.
  virtual void DestroyMainWindow() = 0;
  // Ends the event loop once the current message is handled.
  virtual void PostQuit(int exitCode) = 0;
};
