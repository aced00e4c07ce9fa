// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "resources/templates.h"
#include "shell/platform.h"
#include "view/raster_canvas.h"

// The window system as a web page provides it: the page's canvas shows the
// raster canvas, and dialogs are built in the page from the templates. Modal
// waits (dialogs, messages, the waits of a run) suspend the module until the
// page answers, so the procedures run as they do on the desktop. While the
// module waits the page cannot call into it: what it hears during a run's
// wait it hands to that wait.
class WebPlatform final : public Platform {
 public:
  RasterCanvas& canvas() { return canvas_; }
  // The program whose window procedure the menu talks to.
  void Attach(Program& program) { program_ = &program; }

  void ShowDialog(const DialogTemplate& dialog, DialogProc procedure, Program& program) override;
  void SetItemText(DialogHandle dialog, std::uint16_t item, std::string_view text) override;
  std::string GetItemText(DialogHandle dialog, std::uint16_t item) override;
  void EndDialog(DialogHandle dialog) override;
  void ShowMessage(DialogHandle owner, std::string_view title, std::string_view text) override;
  void SendCommand(std::uint16_t command) override;
  void Erase() override;
  void Present() override;
  void PresentFrame() override { Present(); }
  // Leaving the page stops a run, and the page goes with it: a page has no
  // close box.
  void WaitForInput(std::int64_t until) override;
  void ShowRunState(RunState state) override;
  void DestroyMainWindow() override;
  void PostQuit(int exitCode) override;

  // From the page's menu: one command, handled to its end (see CommandGate).
  void OnMenuCommand(std::uint16_t command);

 private:
  struct OpenDialog {
    DialogHandle handle;
    bool ended;
  };
  OpenDialog* FindOpen(DialogHandle dialog);

  RasterCanvas canvas_;
  // The canvas in the byte order of the page's image data.
  std::vector<std::uint8_t> rgba_;
  Program* program_ = nullptr;
  std::vector<OpenDialog*> openDialogs_;
  DialogHandle nextHandle_ = 1;
};
