// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "resources/resource_ids.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/qt/canvas_widget.h"
#include "shell/qt/qt_platform.h"
#include "view/scene.h"

namespace {

// Builds the one QApplication that every test shares, on the first call only, since the static
// lambda runs once. `argc` and `argv` are static because Qt requires them to stay valid for the
// application's whole life. The application is never deleted, so it lasts until the process ends.
QApplication& App() {
  static int argc = 1;
  static char name[] = "qt_shell_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    // The platform plugin is picked when the application is constructed, so the variable has to be
    // set before the `new` below; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* created = new QApplication(argc, argv);
    UseClassicLook();
    return created;
  }();
  return *app;
}

// Runs the event loop in 5 ms slices until `done` holds, giving up with false once more than
// `timeoutMs` has passed. The clock is read only after `done` fails, so a condition that turns
// true during the last wait still counts as success. With the default 5000 ms that is roughly a
// thousand waits at most.
bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) {
      return false;
    }
    QTest::qWait(5);
  }
  return true;
}

// What a dialog control shows: a button's caption or a field's text.
std::string Caption(const QWidget* widget) {
  // `qobject_cast` of a null pointer gives null, so a missing focus widget falls through both
  // casts and reads "(none)"; fields are wrapped in brackets so "[3.]" can never be confused with
  // a button caption.
  if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
    return button->text().toStdString();
  }
  if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
    return QStringLiteral("[%1]").arg(field->text()).toStdString();
  }
  return widget == nullptr ? "(none)" : "(other)";
}

// Returns the first button, among all the dialog's descendants, whose caption matches exactly, or
// nullptr when none does.
QPushButton* ButtonOf(QDialog& dialog, const char* caption) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->text() == caption) {
      return button;
    }
  }
  return nullptr;
}

// Finds a field by what it currently shows rather than by its place in the dialog; returns the
// first match, or nullptr.
QLineEdit* FieldShowing(QDialog& dialog, const char* text) {
  for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
    if (field->text() == text) {
      return field;
    }
  }
  return nullptr;
}

// Sends the key to whichever widget holds the focus at that moment, so repeated Tabs follow the
// focus as it moves.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

// Answers the modal dialogs as they open, each with the next step, once the
// dialog is shown and has the keyboard. A step may open a dialog of its own
// (a message box) that a later step answers while the first one waits.
class DialogSteps {
 public:
  using Step = std::function<void(QDialog&)>;

  // The steps are taken in the order given, one per modal dialog; the first poll is scheduled
  // here, so the object must exist before the command that opens the first dialog.
  explicit DialogSteps(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) { PollSoon(); }
  // A step is popped before it runs, so this turns true as soon as the last step has begun, even
  // if that step is still waiting inside a dialog it opened.
  bool done() const { return steps_.empty(); }

 private:
  // A fresh timer each time: a repeating one would not fire again while a
  // step that waits inside it is still running.
  void PollSoon() {
    // The timer uses `lifetime_` as its context, so destroying this object cancels any pending
    // poll and the lambda is never called on a destroyed `this`.
    QTimer::singleShot(5, &lifetime_, [this] { Poll(); });
  }

  // The next poll is scheduled before the step runs, so polling carries on inside any nested event
  // loop the step enters, for example when a key press opens a message box. Once the steps run
  // out, no further timer is scheduled.
  void Poll() {
    if (steps_.empty()) {
      return;
    }
    PollSoon();
    // `activeModalWidget` is the modal window on top; anything that is not a QDialog casts to null
    // and is skipped.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The dialog must be active before it is answered, so that keys typed by the step reach it.
    // The "answered" mark stops a dialog from receiving a second step while its first step's
    // nested loop keeps polling.
    if (dialog == nullptr || !dialog->isActiveWindow() || dialog->property("answered").toBool()) {
      return;
    }
    dialog->setProperty("answered", true);
    // The step is copied out first, because `pop_front` destroys the element it was stored in.
    const Step step = steps_.front();
    steps_.pop_front();
    step(*dialog);
  }

  std::deque<Step> steps_;
  QObject lifetime_;
};

// Only the pointer is captured, so the caption must outlive the step; every caller passes a string
// literal.
DialogSteps::Step Click(const char* caption) {
  return [caption](QDialog& dialog) { ButtonOf(dialog, caption)->click(); };
}

// The application's event loop, as the program runs it, entered with `start`
// pending; gives up with 99 after the timeout.
int ExecWith(const std::function<void()>& start, int timeoutMs = 10000) {
  // A 0 ms single shot fires only once `exec` below has started the loop, so `start` runs inside
  // the loop just as the program's own events do. Both timers live on this stack frame and stop
  // when the function returns.
  QTimer starter;
  starter.setSingleShot(true);
  QObject::connect(&starter, &QTimer::timeout, start);
  starter.start(0);
  QTimer giveUp;
  giveUp.setSingleShot(true);
  // If nothing ends the loop within `timeoutMs`, the loop exits with 99, a code the tests compare
  // against the program's expected 0.
  QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  giveUp.start(timeoutMs);
  return QCoreApplication::exec();
}

// Members are initialised in declaration order: `App()` first, so the QApplication exists before
// the platform creates any widget, then the program, which is built on the platform and its
// canvas.
struct QtWorld {
  QApplication& app = App();
  QtPlatform platform;
  Program program{platform, platform.canvas()};

  // Runs draw at once unless a test gives them a pace.
  explicit QtWorld(double pace = 0) {
    program.pace = pace;
    // The program is attached before the window is shown; the constructor then waits until the
    // window is active, so later keys and dialogs start with the keyboard.
    platform.Attach(program);
    platform.ShowMainWindow();
    platform.mainWindow()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(platform.mainWindow()));
  }

  // Calls the menu handler directly. It returns only after any modal dialogs it opens have closed;
  // the DialogSteps timers answer them from inside those dialogs' loops, so by the time it returns
  // the steps have run.
  void Command(std::uint16_t command) { platform.OnMenuCommand(command); }
};

struct TabCase {
  std::uint16_t command;
  std::vector<DialogSteps::Step> before;
  // Each entry is the caption recorded before one Tab press, so the last entry is the focus after
  // wrapping round.
  std::vector<std::string> focusRing;  // from the first focus, Tab after Tab
  const char* leaveBy;
  std::vector<DialogSteps::Step> after;
};

// For each row, the `before` steps reach the dialog under test. One step then records the focus
// and presses Tab as many times as the ring has entries and leaves by `leaveBy`, and the `after`
// steps close whatever follows. In the first row, seven entries cover the default button, five
// fields and the button again, proving the ring wraps.
TEST(QtDialogs, FocusStartsOnTheDefaultButtonAndTabFollowsTheTemplate) {
  const TabCase rows[] = {
      {CMD_START,
       {},
       {"Cool. Let's go!", "[3.]", "[10.]", "[3.]", "[1.e-003]", "[0.3]", "Cool. Let's go!"},
       "Cool. Let's go!",
       {Click("No, wait a minute...")}},
      // The read-out field is never reached by Tab.
      {CMD_START,
       {Click("Cool. Let's go!")},
       {"*Punch* it!", "No, wait a minute...", "*Punch* it!"},
       "No, wait a minute...",
       {}},
      {CMD_ABOUT, {}, {"This rules!", "This rules!"}, "This rules!", {}},
  };
  for (const TabCase& row : rows) {
    QtWorld world;
    std::vector<std::string> ring;
    std::vector<DialogSteps::Step> steps = row.before;
    // `row` and `ring` are captured by reference; this is sound only because the step runs inside
    // `world.Command` below, before the loop iteration ends.
    steps.push_back([&](QDialog& dialog) {
      for (std::size_t i = 0; i < row.focusRing.size(); ++i) {
        ring.push_back(Caption(QApplication::focusWidget()));
        Key(Qt::Key_Tab);
      }
      ButtonOf(dialog, row.leaveBy)->click();
    });
    steps.insert(steps.end(), row.after.begin(), row.after.end());
    DialogSteps answers(steps);
    world.Command(row.command);
    EXPECT_TRUE(answers.done());
    EXPECT_EQ(ring, row.focusRing) << row.command;
  }
}

// The first step types a duration into the third field and presses Return from inside it. The
// second step clicks the read-out field, types into it and presses Return again. The checks show
// that the read-out accepts the mouse focus, that the typed duration was taken, and that the
// second Return started the run, which then reached its end.
TEST(QtDialogs, EnterPressesTheDefaultButtonFromAField) {
  QtWorld world;
  bool readoutTookClickFocus = false;
  DialogSteps answers({
      [](QDialog& dialog) {
        // Index 2 is the field announced as "Duration of calculation", following the field order
        // checked in EachFieldIsAnnouncedByItsLabel.
        QLineEdit* duration = dialog.findChildren<QLineEdit*>().at(2);
        QTest::mouseClick(duration, Qt::LeftButton);
        duration->selectAll();
        QTest::keyClicks(duration, "0.1");
        Key(Qt::Key_Return);
      },
      [&](QDialog& dialog) {
        // The read-out is found by its text rather than its index, because its position among the
        // dialog's fields is not fixed by this test.
        QLineEdit* count = FieldShowing(dialog, "100.");
        QTest::mouseClick(count, Qt::LeftButton);
        readoutTookClickFocus = QApplication::focusWidget() == count;
        QTest::keyClicks(count, "9");  // editable, never read
        Key(Qt::Key_Return);
      },
  });
  world.Command(CMD_START);
  EXPECT_TRUE(answers.done());
  EXPECT_TRUE(readoutTookClickFocus);
  EXPECT_EQ(world.program.params.duration, 0.1);
  // Enter in the read-out field pressed "*Punch* it!": the run went to its end.
  EXPECT_GE(world.program.orbit.t, 0.1);
}

// Returns the Name that accessibility clients are given for each field, in `findChildren` order,
// and "(not accessible)" where Qt provides no accessible interface.
std::vector<std::string> AnnouncedFieldNames(QDialog& dialog) {
  std::vector<std::string> names;
  for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
    const QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(field);
    names.push_back(announced == nullptr ? "(not accessible)"
                                         : announced->text(QAccessible::Name).toStdString());
  }
  return names;
}

TEST(QtDialogs, EachFieldIsAnnouncedByItsLabel) {
  QtWorld world;
  std::vector<std::string> parameters;
  std::vector<std::string> confirmation;
  // The first step reads the parameter dialog and accepts it, which opens the confirmation dialog;
  // the second step reads that one and declines, so no run starts.
  DialogSteps answers({
      [&](QDialog& dialog) {
        parameters = AnnouncedFieldNames(dialog);
        ButtonOf(dialog, "Cool. Let's go!")->click();
      },
      [&](QDialog& dialog) {
        confirmation = AnnouncedFieldNames(dialog);
        ButtonOf(dialog, "No, wait a minute...")->click();
      },
  });
  world.Command(CMD_START);
  EXPECT_TRUE(answers.done());
  const std::vector<std::string> expectedParameters{
      "Initial distance from sun", "Initial speed",           "Duration of calculation",
      "Calculation time step",     "Show time markers every",
  };
  EXPECT_EQ(parameters, expectedParameters);
  EXPECT_EQ(confirmation, std::vector<std::string>{"Your calculation requires"});
}

struct EscapeCase {
  std::uint16_t command;
  std::vector<const char*> leaveBy;  // the button that then closes each dialog
  std::vector<std::string> seen;
};

// Each step presses Escape and then asks the dialog to close, waits 20 ms for any hide to be
// processed, and records the title with its visibility. "open" in every entry means neither
// attempt closed the dialog; the step then leaves through the named button.
TEST(QtDialogs, EscapeAndTheCloseBoxLeaveEveryDialogOpen) {
  const EscapeCase rows[] = {
      {CMD_START,
       {"Cool. Let's go!", "No, wait a minute..."},
       {"Enter orbit parameters open", "Ready? open"}},
      {CMD_ABOUT, {"This rules!"}, {"Welcome to Selvanta open"}},
  };
  for (const EscapeCase& row : rows) {
    QtWorld world;
    std::vector<std::string> seen;
    std::vector<DialogSteps::Step> steps;
    for (const char* leaveBy : row.leaveBy) {
      // `leaveBy` is captured by value because it is the loop variable; `seen` outlives the step
      // because `world.Command` returns before the iteration ends.
      steps.push_back([&seen, leaveBy](QDialog& dialog) {
        Key(Qt::Key_Escape);
        dialog.close();
        QTest::qWait(20);
        seen.push_back(dialog.windowTitle().toStdString() +
                       (dialog.isVisible() ? " open" : " closed"));
        ButtonOf(dialog, leaveBy)->click();
      });
    }
    DialogSteps answers(steps);
    world.Command(row.command);
    EXPECT_TRUE(answers.done());
    EXPECT_EQ(seen, row.seen);
  }
}

struct MenuKeyCase {
  Qt::Key key;
  const char* dialogTitle;  // the dialog the command opens, if any
  const char* leaveBy;
};

// Alt with a letter goes through the main window's own key handling rather than `Command`. S and H
// must open their dialogs. E opens none, so its effect is checked on the canvas: the rectangle
// drawn first has to be replaced by black at (10, 10).
TEST(QtMainWindow, AltWithTheUnderlinedLetterRunsTheCommandAtOnce) {
  const MenuKeyCase rows[] = {
      {Qt::Key_S, "Enter orbit parameters", "Cool. Let's go!"},
      {Qt::Key_H, "Welcome to Selvanta", "This rules!"},
      {Qt::Key_E, nullptr, nullptr},
  };
  for (const MenuKeyCase& row : rows) {
    QtWorld world;
    world.platform.canvas().Rectangle(10, 10, 20, 20);
    std::string opened;
    std::vector<DialogSteps::Step> steps;
    if (row.dialogTitle != nullptr) {
      steps.push_back([&opened, &row](QDialog& dialog) {
        opened = dialog.windowTitle().toStdString();
        ButtonOf(dialog, row.leaveBy)->click();
      });
    }
    // Accepting the parameters opens the confirmation dialog; declining it ends the command
    // without starting a run.
    if (row.key == Qt::Key_S) {
      steps.push_back(Click("No, wait a minute..."));
    }
    DialogSteps answers(steps);

    // The command may run later from the event queue rather than inside this key press, so both
    // checks poll until the effect appears.
    QTest::keyClick(world.platform.mainWindow(), row.key, Qt::AltModifier);
    if (row.dialogTitle != nullptr) {
      EXPECT_TRUE(SpinUntil([&] { return answers.done() && opened == row.dialogTitle; }));
    } else {
      EXPECT_TRUE(SpinUntil([&] { return world.platform.canvas().ColourAt(10, 10) == kBlack; }));
    }
  }
}

// Three routes out are tried: Alt+Q, a mouse click on the menu bar's third entry, and closing the
// window. Each runs under `ExecWith`, so a route that fails to end the loop shows up as 99 instead
// of 0.
TEST(QtMainWindow, QuitAndTheCloseBoxEndTheProgramWithZero) {
  const std::function<void(QMainWindow&)> ways[] = {
      [](QMainWindow& window) { QTest::keyClick(&window, Qt::Key_Q, Qt::AltModifier); },
      [](QMainWindow& window) {
        QMenuBar* menu = window.menuBar();
        // The click lands at the centre of the third top-level entry's own geometry, so it hits
        // that entry whatever the menu bar's width.
        QAction* quit = menu->actions().at(2);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(quit).center());
      },
      [](QMainWindow& window) { window.close(); },
  };
  for (const auto& quit : ways) {
    QtWorld world;
    EXPECT_EQ(ExecWith([&] { quit(*world.platform.mainWindow()); }), 0);
    EXPECT_FALSE(world.platform.mainWindow()->isVisible());
  }
}

// Types into the parameter dialog's fields, by their place in it, and goes on.
DialogSteps::Step AcceptValues(std::vector<std::pair<int, const char*>> typed) {
  return [typed](QDialog& dialog) {
    for (const auto& [field, text] : typed) {
      QLineEdit* edit = dialog.findChildren<QLineEdit*>().at(field);
      edit->selectAll();
      QTest::keyClicks(edit, text);
    }
    ButtonOf(dialog, "Cool. Let's go!")->click();
  };
}

// Index 2 is the duration field.
DialogSteps::Step AcceptDuration(const char* duration) {
  return AcceptValues({{2, duration}});
}

// Runs `act` once, queued, from the first frame that shows a run's scene: the
// canvas widget's first paint with the acceleration panel drawn.
class AtFirstRunFrame : public QObject {
 public:
  AtFirstRunFrame(QtWorld& world, std::function<void()> act) : world_(world), act_(std::move(act)) {
    world.platform.canvasWidget()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && act_ &&
        world_.platform.canvas().ColourAt(320, 320) == kWhite) {
      QMetaObject::invokeMethod(this, std::exchange(act_, nullptr), Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QtWorld& world_;
  std::function<void()> act_;
};

// Counts the keys and clicks that reach the widgets it watches.
class InputCounter : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    count += type == QEvent::KeyPress || type == QEvent::MouseButtonPress ? 1 : 0;
    return false;
  }
};

// A 3000-year run at the test's immediate pace gives the input time to arrive mid-run. At the
// first run frame, Alt+E and a click on the menu bar's second entry are sent. `inputDuringRun`
// confirms they were sent before the command returned and before the orbit finished. A zero count
// means neither reached the window or its menu bar, and the still-white panel shows the picture
// was not erased.
TEST(QtMainWindow, InputDuringARunIsDropped) {
  QtWorld world;
  DialogSteps answers({AcceptDuration("3000"), Click("*Punch* it!")});
  QMainWindow* window = world.platform.mainWindow();
  bool commandReturned = false;
  bool inputDuringRun = false;
  InputCounter reached;
  window->installEventFilter(&reached);
  window->menuBar()->installEventFilter(&reached);
  AtFirstRunFrame input(world, [&] {
    inputDuringRun = !commandReturned && world.program.orbit.t < 3000;
    QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
    QMenuBar* menu = window->menuBar();
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(menu->actions().at(1)).center());
  });
  world.Command(CMD_START);
  commandReturned = true;
  // Lets any input that was queued rather than dropped arrive after the command returns, so that
  // it would show up in the count.
  QTest::qWait(50);

  EXPECT_TRUE(answers.done());
  EXPECT_TRUE(inputDuringRun);
  EXPECT_EQ(reached.count, 0);
  EXPECT_GE(world.program.orbit.t, 3000.0);
  EXPECT_EQ(world.platform.canvas().ColourAt(320, 320), kWhite) << "the picture was erased";
}

// A run of normal steps, and one whose every step is about nine times slower
// on subnormal numbers: both stop at once. The bound leaves a busy machine
// room; the run's own pacing is measured on a steady clock in the model's tests.
TEST(QtMainWindow, ClosingDuringARunStopsItAtOnceAndEndsTheProgram) {
  // Both runs last 1e6 years. The second also sets field 1, the initial speed, to 1e-310, which is
  // below the smallest normal double, and sets the time step to 1e-9, so its arithmetic runs on
  // subnormal numbers.
  const std::vector<std::pair<int, const char*>> runs[] = {
      {{2, "1e6"}},
      {{1, "1e-310"}, {2, "1e6"}, {3, "1e-9"}},
  };
  for (const auto& typed : runs) {
    QtWorld world;
    QElapsedTimer sinceClose;
    DialogSteps answers({AcceptValues(typed), Click("*Punch* it!")});
    QMainWindow* window = world.platform.mainWindow();
    // The close comes 300 ms into the run, from a timer that fires inside the run's own event
    // processing; `sinceClose` then measures how long the run took to give up control.
    QTimer::singleShot(300, window, [&] {
      sinceClose.start();
      window->close();
    });
    EXPECT_EQ(ExecWith([&] { QTest::keyClick(window, Qt::Key_S, Qt::AltModifier); }), 0);

    EXPECT_TRUE(answers.done());
    ASSERT_TRUE(sinceClose.isValid());
    EXPECT_LT(sinceClose.elapsed(), 300) << typed.size();
    // A time short of the run's duration proves that the close interrupted the run rather than
    // waiting for it to finish.
    EXPECT_LT(world.program.orbit.t, world.program.orbit.duration);
    EXPECT_FALSE(window->isVisible());
  }
}

// Escape 300 ms into a 1e6-year run must end it well before its end while keeping the window open.
// The grabbed picture must still show the white acceleration panel and the reference circle. Alt+H
// then has to open the About dialog, showing the menu responds again after the run.
TEST(QtMainWindow, EscapeStopsARunKeepsItsPictureAndGivesTheMenuBack) {
  QtWorld world;
  DialogSteps answers({AcceptDuration("1e6"), Click("*Punch* it!")});
  QMainWindow* window = world.platform.mainWindow();
  QTimer::singleShot(300, window, [&] { QTest::keyClick(window, Qt::Key_Escape); });
  QElapsedTimer run;
  run.start();
  world.Command(CMD_START);

  EXPECT_TRUE(answers.done());
  EXPECT_LT(run.elapsed(), 5000);
  EXPECT_GT(world.program.orbit.t, 0.0);
  EXPECT_LT(world.program.orbit.t, 1e6);
  EXPECT_TRUE(window->isVisible());
  const QImage shown = world.platform.canvasWidget()->grab().toImage();
  EXPECT_EQ(shown.pixel(320, 320), qRgb(255, 255, 255)) << "acceleration panel";
  EXPECT_EQ(shown.pixel(300, 105), qRgb(255, 255, 255)) << "reference circle";

  std::string opened;
  DialogSteps about({[&](QDialog& dialog) {
    opened = dialog.windowTitle().toStdString();
    ButtonOf(dialog, "This rules!")->click();
  }});
  // The offscreen platform has no window manager to hand the focus back
  // once the dialogs are gone.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_H, Qt::AltModifier);
  EXPECT_TRUE(SpinUntil([&] { return about.done(); }));
  EXPECT_EQ(opened, "Welcome to Selvanta");
}

// The time step is field 3. Typing 0 and pressing Return must bring up a message box, which the
// second step answers. Afterwards the dialog must still be visible and still show "0". Typing
// 0.002 is then accepted, and the third step declines the confirmation that follows.
TEST(QtDialogs, ARefusedTimeStepIsExplainedAndTheDialogKeepsItsTexts) {
  QtWorld world;
  std::string message;
  std::string keptText;
  bool keptOpen = false;
  DialogSteps answers({
      [&](QDialog& dialog) {
        QLineEdit* timeStep = dialog.findChildren<QLineEdit*>().at(3);
        QTest::mouseClick(timeStep, Qt::LeftButton);
        timeStep->selectAll();
        QTest::keyClicks(timeStep, "0");
        // The message box opens and is answered within this key press.
        QTest::keyClick(timeStep, Qt::Key_Return);
        keptOpen = dialog.isVisible();
        keptText = timeStep->text().toStdString();
        timeStep->selectAll();
        QTest::keyClicks(timeStep, "0.002");
        QTest::keyClick(timeStep, Qt::Key_Return);
      },
      [&](QDialog& box) {
        // "qt_msgbox_label" is the object name Qt gives the message box's text label.
        message = box.findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
        QTest::keyClick(&box, Qt::Key_Return);
      },
      Click("No, wait a minute..."),
  });
  world.Command(CMD_START);

  EXPECT_TRUE(answers.done());
  EXPECT_NE(message.find("time step"), std::string::npos) << message;
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(keptText, "0");
  EXPECT_EQ(world.program.params.timeStep, 0.002);
}

// The longest texts the confirmation dialog shows are wider than its field;
// a field given one shows its first characters.
TEST(QtDialogs, AFieldGivenALongTextShowsItsStart) {
  const struct {
    const char* duration;
    const char* timeStep;
    const char* count;
  } rows[] = {{"1234.567", "0.001", "1.23457e+006"}, {"-12345.6", "1e-9", "-1.23456e+013"}};
  for (const auto& row : rows) {
    QtWorld world;
    int cursor = -1;
    int firstCharacterAt = -1;
    DialogSteps answers({
        [&](QDialog& dialog) {
          const auto fields = dialog.findChildren<QLineEdit*>();
          fields.at(2)->setText(row.duration);
          fields.at(3)->setText(row.timeStep);
          ButtonOf(dialog, "Cool. Let's go!")->click();
        },
        [&](QDialog& dialog) {
          // The count is matched character for character, so a differently formatted value fails
          // at the ASSERT rather than later.
          QLineEdit* count = FieldShowing(dialog, row.count);
          ASSERT_NE(count, nullptr) << row.count;
          cursor = count->cursorPosition();
          firstCharacterAt = count->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
          ButtonOf(dialog, "No, wait a minute...")->click();
        },
    });
    world.Command(CMD_START);
    EXPECT_TRUE(answers.done());
    EXPECT_EQ(cursor, 0) << row.count;
    EXPECT_LT(firstCharacterAt, 8) << row.count;
  }
}

// Where a dialog opens for a given place of the main window: at its template
// position from the client area, moved only as far as the screen requires.
TEST(QtDialogs, OpenAtTheirTemplatePositionAndStayOnTheScreen) {
  struct Row {
    QPoint window;
    bool clamped;
  };
  const Row rows[] = {{{20, 20}, false}, {{5000, 5000}, true}, {{-5000, -5000}, true}};
  for (const Row& row : rows) {
    QtWorld world;
    world.platform.mainWindow()->move(row.window);
    // Gives the platform time to apply the move before the dialog places itself relative to the
    // window.
    QTest::qWait(20);
    QRect where;
    QSize inside;
    DialogSteps answers({[&](QDialog& dialog) {
      where = dialog.frameGeometry();
      inside = dialog.size();
      ButtonOf(dialog, "This rules!")->click();
    }});
    world.Command(CMD_ABOUT);
    ASSERT_TRUE(answers.done());

    const DialogFontMetrics metrics = DialogMetricsOf(DialogFont());
    const QPoint fromTemplate =
        world.platform.canvasWidget()->mapToGlobal(QPoint(0, 0)) +
        QPoint(DialogUnitsToPixelsX(50, metrics), DialogUnitsToPixelsY(50, metrics));
    const QRect screen = world.platform.mainWindow()->screen()->availableGeometry();
    EXPECT_EQ(inside, QSize(DialogUnitsToPixelsX(214, metrics), DialogUnitsToPixelsY(95, metrics)));
    EXPECT_EQ(where.topLeft() == fromTemplate, !row.clamped) << row.window.x();
    EXPECT_TRUE(screen.contains(where)) << row.window.x();
  }
}

// The client includes the menu bar. For the frame {4, 23, 4, 4} with a 19-pixel menu bar: 640 − 8
// = 632 wide, 480 − 27 = 453 high, leaving 434 below the menu. For {1, 37, 1, 1} with 25, 480 − 38
// = 442 would leave only 417, so the height grows to 434 + 25 = 459.
TEST(QtMainWindow, OuterSizeIs640By480UnlessTheDrawingWouldNotFit) {
  struct Row {
    QMargins frame;
    int menuBar;
    QSize client;
  };
  const Row rows[] = {
      {{0, 0, 0, 0}, 18, {640, 480}},
      // The frame the drawing was laid out for: exactly 632 x 434 below the menu.
      {{4, 23, 4, 4}, 19, {632, 453}},
      // Wider frames keep the whole drawing in view.
      {{1, 37, 1, 1}, 25, {638, 459}},
      {{10, 40, 10, 10}, 30, {632, 464}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MainClientSize(row.frame, row.menuBar), row.client) << row.frame.top();
  }
}

// The device pixel a buffer pixel's centre falls on, in a picture grown by
// `scale` device pixels per buffer pixel.
QRgb ShownAt(const QImage& shown, int x, int y, qreal scale) {
  return shown.pixel(static_cast<int>((x + 0.5) * scale), static_cast<int>((y + 0.5) * scale));
}

// The buffer is presented before the grab, so the image reflects everything drawn so far.
QImage Grab(QtWorld& world) {
  world.platform.Present();
  return world.platform.canvasWidget()->grab().toImage();
}

// Red lines are drawn along the buffer's first and last rows. The checks then confirm that the
// top-left, the bottom-right buffer pixel and the last device pixel all show red, that row 1 stays
// black, and that the widget starts directly below the menu bar.
TEST(QtPicture, IsShownBelowTheMenuBarFromCornerToCorner) {
  QtWorld world;
  world.platform.canvas().SelectPen(Pen{kRed, 1});
  world.platform.canvas().MoveTo(0, 0);
  world.platform.canvas().LineTo(kClientWidth, 0);
  world.platform.canvas().MoveTo(0, kClientHeight - 1);
  world.platform.canvas().LineTo(kClientWidth, kClientHeight - 1);
  const QImage shown = Grab(world);
  const qreal ratio = world.platform.canvasWidget()->devicePixelRatioF();
  ASSERT_GE(shown.width(), std::lround(kClientWidth * ratio));
  ASSERT_GE(shown.height(), std::lround(kClientHeight * ratio));
  EXPECT_EQ(ShownAt(shown, 5, 0, ratio), qRgb(255, 30, 30));
  EXPECT_EQ(ShownAt(shown, 5, 1, ratio), qRgb(0, 0, 0));
  EXPECT_EQ(ShownAt(shown, kClientWidth - 1, kClientHeight - 1, ratio), qRgb(255, 30, 30));
  // The last device pixels of the picture's width and height.
  EXPECT_EQ(
      shown.pixel(std::lround(kClientWidth * ratio) - 1, std::lround(kClientHeight * ratio) - 1),
      qRgb(255, 30, 30));
  EXPECT_EQ(world.platform.canvasWidget()->mapTo(world.platform.mainWindow(), QPoint(0, 0)).y(),
            world.platform.mainWindow()->menuBar()->height());
}

// After each disturbance the window is put back to the size that `MainClientSize` gives for a
// frameless window with a 20-pixel menu, and the middle of the short red line must still show.
TEST(QtPicture, OutlivesResizingHidingAndMinimising) {
  const std::function<void(QMainWindow&)> disturbances[] = {
      [](QMainWindow& window) { window.resize(200, 150); },
      [](QMainWindow& window) { window.resize(900, 700); },
      [](QMainWindow& window) {
        window.hide();
        window.show();
      },
      [](QMainWindow& window) {
        window.showMinimized();
        QTest::qWait(20);
        window.showNormal();
      },
  };
  QtWorld world;
  world.platform.canvas().SelectPen(Pen{kRed, 1});
  world.platform.canvas().MoveTo(100, 100);
  world.platform.canvas().LineTo(110, 100);
  world.platform.Present();
  const qreal ratio = world.platform.canvasWidget()->devicePixelRatioF();
  for (const auto& disturb : disturbances) {
    disturb(*world.platform.mainWindow());
    QTest::qWait(20);
    world.platform.mainWindow()->resize(MainClientSize({}, 20));
    QTest::qWait(20);
    const QImage shown = world.platform.canvasWidget()->grab().toImage();
    EXPECT_EQ(ShownAt(shown, 105, 100, ratio), qRgb(255, 30, 30));
  }
}

// Where the colour changes along a line of pixels: the index of each pixel
// that differs from the one before it.
std::vector<int> ColourChanges(int count, const std::function<QRgb(int)>& colourAt) {
  std::vector<int> changes;
  for (int i = 1; i < count; ++i) {
    if (colourAt(i) != colourAt(i - 1)) {
      changes.push_back(i);
    }
  }
  return changes;
}

// The buffer is row-major, with rows of `width()` pixels.
QRgb BufferColour(const RasterCanvas& canvas, int x, int y) {
  return canvas.pixels()[y * canvas.width() + x];
}

// Every change of colour along a buffer row or column shows where the
// picture's scale puts it: exactly there for whole scales, within half a
// device pixel otherwise, and no change appears that the buffer lacks.
void ExpectEdgesScaled(const RasterCanvas& canvas, const QImage& shown, qreal scale) {
  const int across = static_cast<int>(std::lround(kClientWidth * scale));
  const int down = static_cast<int>(std::lround(kClientHeight * scale));
  ASSERT_GE(shown.width(), across);
  ASSERT_GE(shown.height(), down);
  for (const int row : {215, 375, 425}) {
    const int y = static_cast<int>((row + 0.5) * scale);
    const auto source =
        ColourChanges(kClientWidth, [&](int x) { return BufferColour(canvas, x, row); });
    const auto device =
        ColourChanges(across, [&](int x) { return shown.pixel(x, y) | 0xFF000000; });
    ASSERT_EQ(device.size(), source.size()) << "row " << row << " at " << scale;
    for (std::size_t i = 0; i < source.size(); ++i) {
      EXPECT_LE(std::abs(device[i] - source[i] * scale), 0.5) << "row " << row << " at " << scale;
    }
  }
  for (const int column : {300, 400, 552}) {
    const int x = static_cast<int>((column + 0.5) * scale);
    const auto source =
        ColourChanges(kClientHeight, [&](int y) { return BufferColour(canvas, column, y); });
    const auto device = ColourChanges(down, [&](int y) { return shown.pixel(x, y) | 0xFF000000; });
    ASSERT_EQ(device.size(), source.size()) << "column " << column << " at " << scale;
    for (std::size_t i = 0; i < source.size(); ++i) {
      EXPECT_LE(std::abs(device[i] - source[i] * scale), 0.5)
          << "column " << column << " at " << scale;
    }
  }
}

// Only colours the buffer holds: no blending at any scale.
void ExpectPureColours(const RasterCanvas& canvas, const QImage& shown) {
  // Both sets are ordered, which `std::includes` requires, and every shown colour has to appear
  // among the drawn ones.
  std::set<QRgb> drawn;
  for (int i = 0; i < canvas.width() * canvas.height(); ++i) {
    drawn.insert(canvas.pixels()[i] | 0xFF000000);
  }
  std::set<QRgb> seen;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      seen.insert(shown.pixel(x, y) | 0xFF000000);
    }
  }
  EXPECT_TRUE(std::includes(drawn.begin(), drawn.end(), seen.begin(), seen.end()))
      << seen.size() << " colours shown, " << drawn.size() << " drawn";
}

void DrawPanels(RasterCanvas& canvas) {
  // The state is zeroed except for `x`, and the scene and labels are drawn over it.
  OrbitState s{};
  s.x = 3;
  DrawScene(canvas, s);
  DrawLabels(canvas);
}

// The screen's scale comes from the environment: the suite runs at 1, 1.5
// and 2 (QT_SCALE_FACTOR).
TEST(QtPicture, FillsTheDrawingAreaWithHardEdgesAtTheScreensScale) {
  QtWorld world;
  const qreal ratio = world.platform.canvasWidget()->devicePixelRatioF();
  // When the suite sets a scale, the widget's device pixel ratio must equal it exactly.
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
  }
  DrawPanels(world.platform.canvas());
  const QImage shown = Grab(world);
  ExpectEdgesScaled(world.platform.canvas(), shown, ratio);
  ExpectPureColours(world.platform.canvas(), shown);
}

// The run uses the default parameters and finishes; the edges and colours are then checked on the
// picture it leaves.
TEST(QtPicture, AFinishedDefaultRunFillsTheDrawingArea) {
  QtWorld world;
  DialogSteps answers({Click("Cool. Let's go!"), Click("*Punch* it!")});
  world.Command(CMD_START);
  ASSERT_TRUE(answers.done());
  ASSERT_GE(world.program.orbit.t, 3.0);
  const QImage shown = Grab(world);
  const qreal ratio = world.platform.canvasWidget()->devicePixelRatioF();
  ExpectEdgesScaled(world.platform.canvas(), shown, ratio);
  ExpectPureColours(world.platform.canvas(), shown);
}

// A window with room for the picture two or three times over shows it that
// many times larger, from the top-left corner, with black beside it.
TEST(QtPicture, GrowsByTheLargestWholeFactorThatFits) {
  const struct {
    QSize area;
    int factor;
  } rows[] = {
      {{2 * kClientWidth - 1, 2 * kClientHeight + 50}, 1},
      {{2 * kClientWidth + 50, 2 * kClientHeight}, 2},
      {{3 * kClientWidth, 3 * kClientHeight + 1}, 3},
      {{kClientWidth, kClientHeight}, 1},
  };
  QtWorld world;
  DrawPanels(world.platform.canvas());
  QWidget* area = world.platform.canvasWidget();
  const qreal ratio = area->devicePixelRatioF();
  // The window is grown by the menu bar's height so that the canvas widget itself gets `row.area`.
  // Edges are checked at the factor times the screen ratio, and the first device column past the
  // picture must be black.
  for (const auto& row : rows) {
    world.platform.mainWindow()->resize(row.area +
                                        QSize(0, world.platform.mainWindow()->menuBar()->height()));
    ASSERT_TRUE(SpinUntil([&] { return area->size() == row.area; }));
    EXPECT_EQ(PictureFactor(area->size()), row.factor);
    const QImage shown = Grab(world);
    ExpectEdgesScaled(world.platform.canvas(), shown, row.factor * ratio);
    const int right = static_cast<int>(std::lround(kClientWidth * row.factor * ratio));
    if (right < shown.width()) {
      EXPECT_EQ(shown.pixel(right, 0), qRgb(0, 0, 0)) << row.factor;
    }
  }
}

// The factor is the smaller of width / 632 and height / 434, rounded down, and never less than 1.
// So 1264 × 867 gives 1, because 867 is short of 868, while 5000 × 868 gives 2; negative sizes
// also give 1.
TEST(QtPicture, FactorIsTheLargestWholeOneThatFitsAndAtLeastOne) {
  const struct {
    QSize area;
    int factor;
  } rows[] = {
      {{632, 434}, 1},  {{100, 50}, 1},   {{1263, 868}, 1},  {{1264, 867}, 1},
      {{1264, 868}, 2}, {{5000, 868}, 2}, {{1896, 1302}, 3}, {{-10, -10}, 1},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(PictureFactor(row.area), row.factor) << row.area.width() << "x" << row.area.height();
  }
}

// The frame is moved only as far as the area requires. In 650 × 490, x = 20 + 640 would overrun
// 650, so x becomes 10. At (5000, −5000) in 800 × 600, x becomes 800 − 640 = 160 and y becomes 0.
TEST(QtMainWindow, KeepsItsFrameInsideTheScreensAvailableArea) {
  const struct {
    QRect available;
    QPoint wanted;
    QSize outer;
    QPoint placed;
  } rows[] = {
      {{0, 0, 1920, 1080}, {20, 20}, {640, 480}, {20, 20}},
      {{0, 0, 650, 490}, {20, 20}, {640, 480}, {10, 10}},
      // A panel on the left and at the top.
      {{100, 40, 1000, 700}, {20, 20}, {640, 480}, {100, 40}},
      // Larger than the area: at its top-left corner.
      {{0, 0, 640, 400}, {20, 20}, {640, 480}, {0, 0}},
      {{50, 30, 600, 400}, {20, 20}, {640, 480}, {50, 30}},
      {{0, 0, 800, 600}, {5000, -5000}, {640, 480}, {160, 0}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(KeptInside(row.available, row.wanted, row.outer), row.placed)
        << row.available.width() << "x" << row.available.height();
  }
}

// The offscreen platform's screen is 800 x 800 device pixels: the window
// fits at 1x, and is too wide at 1.5x and too large at 2x.
TEST(QtPicture, TheMainWindowStartsOnTheScreen) {
  // A frame larger than the available area must start at the area's left or top edge; otherwise it
  // must lie fully inside. Where the fixed start position fits, it must be used exactly.
  QtWorld world;
  const QRect frame = world.platform.mainWindow()->frameGeometry();
  const QRect available = world.platform.mainWindow()->screen()->availableGeometry();
  if (frame.width() > available.width()) {
    EXPECT_EQ(frame.left(), available.left());
  } else {
    EXPECT_TRUE(frame.left() >= available.left() && frame.right() <= available.right());
  }
  if (frame.height() > available.height()) {
    EXPECT_EQ(frame.top(), available.top());
  } else {
    EXPECT_TRUE(frame.top() >= available.top() && frame.bottom() <= available.bottom());
  }
  if (available.contains(QRect(QPoint(kMainWindowX, kMainWindowY), frame.size()))) {
    EXPECT_EQ(frame.topLeft(), QPoint(kMainWindowX, kMainWindowY));
  }
}

}  // namespace
