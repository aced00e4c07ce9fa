// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QStyle>

#include "main_window.h"
#include "program.h"
#include "qt_platform.h"
#include "startup_picture.h"

int main(int argc, char** argv) {
  // The program takes no options, Qt's own included: only the name goes in.
  int programNameOnly = argc > 0 ? 1 : 0;
  QApplication app(programNameOnly, argv);
  QApplication::setStyle("Windows");
  QApplication::setPalette(QApplication::style()->standardPalette());
  QApplication::setFont(DialogFont());
  QApplication::setQuitOnLastWindowClosed(false);

  QtPlatform platform;
  Program program{platform, platform.canvas()};
  platform.Attach(program);
  DrawStartupPicture(platform.canvas());
  platform.ShowMainWindow();
  QApplication::exec();
  return 0;
}
