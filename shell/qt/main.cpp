// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "shell/frame_pacer.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/qt/no_display.h"
#include "shell/qt/qt_platform.h"
#include "shell/startup_picture.h"

namespace {

// Set before any parser exists, because the version option prints the application version and help
// shows the application name.
void DescribeApplication() {
  QCoreApplication::setApplicationName("orbit-simulator");
  QCoreApplication::setApplicationVersion(ORBIT_VERSION);
  QCoreApplication::setOrganizationName("Orbit Simulator developers");
  QCoreApplication::setOrganizationDomain("example.org");
  QGuiApplication::setDesktopFileName(ORBIT_APP_ID);
}

// Both parsers get these same options, so the early check reads the command line the way the real
// parse later does.
void DescribeOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      "Drop a test particle next to a sun, give it a tangential push and watch its orbit\n"
      "being drawn. Everything else happens in the window: Start asks for the values of\n"
      "a run. Qt's own options, such as -platform, are understood as well (--help-all).");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(QCommandLineOption(
      "pace", "Simulated years a run draws per second (default 1); 0 draws it at once.", "YEARS"));
}

// Help and version are answered on the offscreen platform, so that they need
// no display; the parser runs once more on the real application to print them.
bool AsksOnlyForText(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) {
    arguments << QString::fromLocal8Bit(argv[i]);
  }
  QCommandLineParser parser;
  DescribeOptions(parser);
  // parse() reports errors through its result rather than printing and exiting, so nothing is
  // written before the real application exists; only whether help, help-all or version appear
  // matters here.
  parser.parse(arguments);
  return parser.isSet("help") || parser.isSet("help-all") || parser.isSet("version");
}

}  // namespace

int main(int argc, char** argv) {
  DescribeApplication();
  if (AsksOnlyForText(argc, argv)) {
    // The platform plugin is chosen when QApplication is constructed, so the variable must be set
    // before then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Constructed before QApplication so that a platform plugin that fails to start ends the program
  // with one line and exit code 1; Started() then releases what Qt said meanwhile.
  NoDisplayGuard noDisplay;
  // Takes Qt's own options, such as -platform, out of argv before the parser sees it.
  QApplication app(argc, argv);
  noDisplay.Started();
  QCommandLineParser parser;
  DescribeOptions(parser);
  // process() prints help or version and exits, and ends the program on an unknown option.
  parser.process(app);
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "orbit-simulator: takes no arguments (see --help)\n");
    return 1;
  }

  double pace = kDefaultPace;
  // ParsePace writes into `pace`; a value it refuses ends the program with code 1 before any
  // window is made.
  if (parser.isSet("pace") && !ParsePace(parser.value("pace").toStdString(), pace)) {
    std::fprintf(stderr, "orbit-simulator: --pace takes a number of years, 0 or more\n");
    return 1;
  }

  // Style, palette and application font are set before QtPlatform builds its widgets.
  UseClassicLook();

  QtPlatform platform;
  Program program{platform, platform.canvas()};
  program.pace = pace;
  // Attached only after `pace` is set, so menu commands and the close box reach a fully set up
  // program.
  platform.Attach(program);
  // Drawn onto the canvas before the window is shown, so the first paint already has the picture.
  DrawStartupPicture(platform.canvas());
  platform.ShowMainWindow();
  QApplication::exec();
  return 0;
}
