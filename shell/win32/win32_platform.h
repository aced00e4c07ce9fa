// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/nearest_scaler.h"
#include "shell/platform.h"
#include "view/raster_canvas.h"

// Windows' handle types, named without including <windows.h> (see windows_api.h).
struct HINSTANCE__;
struct HWND__;
struct Win32OpenDialog;

// The window system as Win32 provides it: the main window with its menu bar
// and its retained picture, and the dialogs laid out by DialogBoxIndirectParam
// from our templates, so that their procedures hear from Windows itself.
class Win32Platform final : public Platform {
 public:
  explicit Win32Platform(HINSTANCE__* instance);
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  RasterCanvas& canvas() { return canvas_; }
  // The program whose window procedure the menu and the close box talk to.
  void Attach(Program& program) { program_ = &program; }
  // False when the window class cannot be registered or the window made.
  bool CreateMainWindow(int showCommand);
  // Returns the exit code PostQuit was given.
  int RunMessageLoop();

  void ShowDialog(const DialogTemplate& dialog, DialogProc procedure, Program& program) override;
  void SetItemText(DialogHandle dialog, std::uint16_t item, std::string_view text) override;
  std::string GetItemText(DialogHandle dialog, std::uint16_t item) override;
  void EndDialog(DialogHandle dialog) override;
  void ShowMessage(DialogHandle owner, std::string_view title, std::string_view text) override;
  void SendCommand(std::uint16_t command) override;
  void Erase() override;
  void Present() override;
  void PresentFrame() override;
  void WaitForInput(std::int64_t until) override;
  void ShowRunState(RunState state) override;
  void DestroyMainWindow() override;
  void PostQuit(int exitCode) override;

  // The main window's messages, from its window procedure.
  std::intptr_t OnWindowMessage(HWND__* window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam);

 private:
  void OnPaint();
  // The window moved to a monitor of another DPI, or that monitor's scale
  // changed: Windows suggests the window's new place and size.
  void OnDpiChanged(unsigned dpi, const void* suggestedRect);
  // From the menu bar: one command, handled to its end (see CommandGate).
  void OnMenuCommand(std::uintptr_t wParam);
  // From the close box: ends the program, after stopping a run in progress.
  void OnCloseRequested();
  void FitClientArea();
  // The picture as it is shown, `width` x `height` pixels, of which `area`
  // must be brought up to date: the canvas itself, or its scaled copy.
  const std::uint32_t* ScreenPixels(int width, int height, double scale, PixelSpan area);
  // Handles what the window needs while a run goes on: hands the run's keys
  // to the pacer and drops the rest of the user's input.
  void PumpDuringRun();
  HWND__* FindDialogWindow(DialogHandle dialog) const;

  HINSTANCE__* instance_;
  RasterCanvas canvas_;
  HWND__* window_ = nullptr;
  // The window's dots per inch; 96 is Windows' 100 %.
  unsigned dpi_ = 96;
  NearestScaler scaler_;
  std::vector<std::uint32_t> scaled_;
  int scaledWidth_ = 0;
  double scaledBy_ = 0;
  Program* program_ = nullptr;
  std::vector<Win32OpenDialog*> openDialogs_;
  DialogHandle nextHandle_ = 1;
  // Set when the run was told something; ends a wait.
  bool heard_ = false;
};
