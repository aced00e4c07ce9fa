// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

#include "resources/templates.h"
#include "shell/platform.h"
#include "view/raster_canvas.h"

class QDialog;
class QMainWindow;
class QWidget;
class RunInputFilter;

// The face that stands in on this system for the one a dialog template names,
// at the template's point size: the named face where it is installed,
// otherwise the nearest face with the same character height.
QFont DialogFont(const DialogTemplate& dialog);
// The dialogs' face, which the menu bar shares as the application font.
QFont DialogFont();
// The look of the program on every desktop: the Windows style with its own
// palette and the dialogs' face. The application ends through Quit or the
// close box, not when its last window happens to close.
void UseClassicLook();
DialogFontMetrics DialogMetricsOf(const QFont& font);

// Where a window whose frame is `outer` in size goes when it asks for
// `wanted`: moved only as far as it takes to keep its frame inside the
// available area, and to that area's top-left corner when it is larger.
QPoint KeptInside(const QRect& available, QPoint wanted, QSize outer);

// The main window's inner size for an outer size of 640 x 480 with the given
// frame, grown where needed so that the whole drawing shows below the menu bar.
QSize MainClientSize(QMargins frame, int menuBarHeight);

// The window system as Qt provides it: the main window with its menu bar and
// its retained picture, and modal dialogs built from the templates.
class QtPlatform final : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  RasterCanvas& canvas() { return canvas_; }
  // The program whose window procedure the menu and the close box talk to.
  void Attach(Program& program);
  void ShowMainWindow();

  QMainWindow* mainWindow() const;
  QWidget* canvasWidget() const;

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

  // From the menu bar: one command, handled to its end (see CommandGate).
  void OnMenuCommand(std::uint16_t command);
  // From the close box: ends the program, after stopping a run in progress.
  void OnCloseRequested();

 private:
  struct OpenDialog;
  // Builds the template's controls into the open dialog; buttons report their
  // identifier to `press`. Returns the first control Tab reaches.
  QWidget* AddControls(const DialogTemplate& dialog, const DialogFontMetrics& metrics,
                       OpenDialog& open, const std::function<void(int)>& press);
  OpenDialog* FindOpen(DialogHandle dialog);
  QWidget* FindItem(DialogHandle dialog, std::uint16_t item);
  // Gives the main window its outer size and keeps its frame on the screen.
  void FitOnScreen();

  RasterCanvas canvas_;
  std::unique_ptr<QMainWindow> window_;
  QWidget* canvasWidget_ = nullptr;
  std::unique_ptr<RunInputFilter> runInputFilter_;
  Program* program_ = nullptr;
  std::vector<OpenDialog*> openDialogs_;
  DialogHandle nextHandle_ = 1;
};
