// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "view/steady_clock.h"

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

// A frame a run offers the platform.
class RunFrame {
 public:
  virtual ~RunFrame() = default;
  // True when enough has been computed since it last said so that a frame may
  // be due: a clock read after every point would cost more than the point.
  // It says so often enough for frames every 16 ms.
  virtual bool WorthAClockReading() = 0;
  // Brings the picture up to date; to be called before it is shown.
  virtual void Complete() = 0;
};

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
  // Told after every plotted point of a run, and about every 10 ms of
  // Nanoseconds() however long the batches. May show the picture so far, once
  // frame.Complete() has brought it up to date; returns false when the run
  // has to stop: the user stopped it (Escape) or is closing the window.
  virtual bool PresentDuringRun(RunFrame& frame) = 0;
  // Whether the user asked to close the main window while a command was
  // running: the program then ends once the command has stopped.
  virtual bool CloseRequested() = 0;
  // The clock a run is paced by, in nanoseconds from any origin. The
  // system's steady clock unless a platform has a better one.
  virtual std::int64_t Nanoseconds() { return SteadyNanoseconds(); }
  // Destroys the main window; it answers with WM_DESTROY.
  virtual void DestroyMainWindow() = 0;
  // Ends the event loop once the current message is handled.
  virtual void PostQuit(int exitCode) = 0;
};
