// SPDX-License-Identifier: MIT
// The one place that speaks Qt. In order: the widgets the adapter needs (the
// picture, the main window, dialogs without a cancel), building a dialog from
// its template, then QtPlatform itself: the main window and its menu, modal
// dialogs and their items, and the frames and input of a run.

#include "shell/qt/qt_platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "resources/binary_resources.h"
#include "resources/dib.h"
#include "resources/resource_ids.h"
#include "resources/resource_names.h"
#include "shell/frame_pacer.h"
#include "shell/main_window.h"
#include "shell/product_name.h"
#include "shell/program.h"
#include "shell/qt/canvas_widget.h"

namespace {

QString Latin1(const char* text) {
  return QString::fromLatin1(text == nullptr ? "" : text);
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class MainWindow final : public QMainWindow {
 public:
  explicit MainWindow(QtPlatform& platform) : platform_(platform) {}

 protected:
  // The platform decides when the window goes: after a run has stopped.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    platform_.OnCloseRequested();
  }

 private:
  QtPlatform& platform_;
};

// No dialog of the program handles a cancel, so Escape and the close box
// leave it open.
class TemplateDialog final : public QDialog {
 public:
  using QDialog::QDialog;
  void reject() override {}
};

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

QIcon ProgramIcon() {
  const DecodedImage icon = DecodeIconFile(FindIcon(kIconName));
  if (icon.empty()) {
    return {};
  }
  const QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.height,
                     icon.width * 4, QImage::Format_ARGB32);
  return QIcon(QPixmap::fromImage(image.copy()));
}

QWidget* MakeControl(const ControlTemplate& control, QDialog& dialog) {
  switch (control.kind) {
    case ControlKind::DefaultButton:
    case ControlKind::Button: {
      auto* button = new QPushButton(Latin1(control.text), &dialog);
      button->setAutoDefault(true);
      button->setDefault(control.kind == ControlKind::DefaultButton);
      return button;
    }
    case ControlKind::Label:
    case ControlKind::CentredLabel: {
      auto* label = new QLabel(&dialog);
      label->setTextFormat(Qt::PlainText);
      label->setText(Latin1(control.text));
      label->setWordWrap(true);
      const Qt::Alignment across =
          control.kind == ControlKind::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft;
      label->setAlignment(across | Qt::AlignTop);
      return label;
    }
    case ControlKind::Field:
    case ControlKind::ReadoutField: {
      auto* field = new QLineEdit(Latin1(control.text), &dialog);
      // Not read-only: the read-out can be edited, it is just never read.
      field->setFocusPolicy((control.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
      return field;
    }
  }
  return new QWidget(&dialog);
}

// A screen reader announces a field by the label written just before it in
// the template, without the arrow that points at the field on the screen.
void LabelField(QLabel& label, QLineEdit& field) {
  label.setBuddy(&field);
  QString name = label.text();
  name.remove("-->");
  field.setAccessibleName(name.trimmed());
}

bool IsButton(ControlKind kind) {
  return kind == ControlKind::DefaultButton || kind == ControlKind::Button;
}

// Where a dialog goes: its template position from the owner's client area,
// moved only as far as it takes to keep the whole dialog on the screen.
QPoint DialogPosition(const QWidget& clientArea, QPoint offset, QSize size, QMargins frame) {
  const QPoint wanted = clientArea.mapToGlobal(QPoint(0, 0)) + offset;
  const QScreen* screen = clientArea.screen();
  if (screen == nullptr) {
    return wanted;
  }
  return KeptInside(screen->availableGeometry(), wanted, size.grownBy(frame));
}

}  // namespace

namespace {

// The keys a run hears, and what they ask of it.
std::optional<RunControl> RunControlOf(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Space:
      return RunControl::PauseOrResume;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return RunControl::Faster;
    case Qt::Key_Minus:
      return RunControl::Slower;
    case Qt::Key_End:
      return RunControl::Finish;
    case Qt::Key_Escape:
      return RunControl::Stop;
    default:
      return std::nullopt;
  }
}

}  // namespace

// While a run draws, the window takes no input, as it did when the whole run
// happened inside one command; clicks and keys from that time are dropped
// rather than replayed afterwards. Only the run's keys are heard.
class RunInputFilter final : public QObject {
 public:
  Program* program = nullptr;
  bool active = false;
  // Set when the run was told something; ends a wait.
  bool heard = false;
  QEventLoop* waiting = nullptr;

  void Wake() {
    heard = true;
    if (waiting != nullptr) {
      waiting->quit();
    }
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (!active || !IsUserInput(event->type())) {
      return false;
    }
    if (event->type() == QEvent::KeyPress && program != nullptr) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const std::optional<RunControl> control = RunControlOf(*key);
      // A held key is one press: a held Space would pause and resume.
      if (control && !key->isAutoRepeat()) {
        program->pacer.Control(*control);
        Wake();
      }
    }
    return true;
  }
};

struct QtPlatform::OpenDialog {
  DialogHandle handle;
  QDialog* widget;
  std::vector<std::pair<std::uint16_t, QWidget*>> items;
  bool ended = false;
};

QFont DialogFont(const DialogTemplate& dialog) {
  QFont font;
  QStringList families{Latin1(dialog.fontFace)};
  if (QLatin1StringView(dialog.fontFace) == QLatin1StringView("MS Sans Serif")) {
    // DejaVu Sans at the same point size has the character height of this
    // face, 13 pixels for 8 points at 96 dpi; the Helvetica look-alikes are
    // nearer in shape but 16 pixels high, which would stretch every dialog by
    // a quarter.
    families << "Microsoft Sans Serif"
             << "DejaVu Sans";
  }
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(dialog.fontPoints);
  return font;
}

QFont DialogFont() {
  const DialogTemplate* params = FindDialog(kParamsDialogName);
  assert(params != nullptr && "the parameter dialog's template is built in");
  return DialogFont(*params);
}

void UseClassicLook() {
  QApplication::setStyle("Windows");
  QApplication::setPalette(QApplication::style()->standardPalette());
  QApplication::setFont(DialogFont());
  QApplication::setQuitOnLastWindowClosed(false);
}

DialogFontMetrics DialogMetricsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int alphabet =
      metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return DialogFontMetrics{AverageCharWidthOfAlphabet(alphabet), metrics.height()};
}

QPoint KeptInside(const QRect& available, QPoint wanted, QSize outer) {
  const int x = std::max(
      available.left(), std::min(wanted.x(), available.left() + available.width() - outer.width()));
  const int y = std::max(
      available.top(), std::min(wanted.y(), available.top() + available.height() - outer.height()));
  return {x, y};
}

QSize MainClientSize(QMargins frame, int menuBarHeight) {
  const int width = kMainWindowOuterWidth - frame.left() - frame.right();
  const int height = kMainWindowOuterHeight - frame.top() - frame.bottom();
  return {std::max(width, kClientWidth), std::max(height, menuBarHeight + kClientHeight)};
}

QtPlatform::QtPlatform()
    : window_(std::make_unique<MainWindow>(*this)),
      runInputFilter_(std::make_unique<RunInputFilter>()) {
  window_->setWindowTitle(kProductName);
  window_->setWindowIcon(ProgramIcon());
  if (const MenuTemplate* menu = FindMenu(kMenuName)) {
    for (const MenuItemTemplate& item : menu->items) {
      QAction* action = window_->menuBar()->addAction(Latin1(item.text));
      const std::uint16_t command = item.command;
      // Queued, so that the menu bar has left its pressed state before a
      // command opens a dialog or runs a calculation.
      QObject::connect(
          action, &QAction::triggered, window_.get(), [this, command] { OnMenuCommand(command); },
          Qt::QueuedConnection);
    }
  }
  canvasWidget_ = new CanvasWidget(canvas_, window_.get());
  window_->setCentralWidget(canvasWidget_);
  qApp->installEventFilter(runInputFilter_.get());
}

QtPlatform::~QtPlatform() = default;

void QtPlatform::Attach(Program& program) {
  program_ = &program;
  runInputFilter_->program = &program;
}

QMainWindow* QtPlatform::mainWindow() const {
  return window_.get();
}

QWidget* QtPlatform::canvasWidget() const {
  return canvasWidget_;
}

void QtPlatform::ShowMainWindow() {
  window_->move(kMainWindowX, kMainWindowY);
  FitOnScreen();
  window_->show();
  // A window manager puts its frame around the window only once it is shown.
  QTimer::singleShot(200, window_.get(), [this] { FitOnScreen(); });
}

void QtPlatform::FitOnScreen() {
  const QWindow* handle = window_->windowHandle();
  const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
  const QSize client = MainClientSize(frame, window_->menuBar()->sizeHint().height());
  window_->resize(client);
  if (const QScreen* screen = window_->screen()) {
    window_->move(KeptInside(screen->availableGeometry(), window_->pos(), client.grownBy(frame)));
  }
}

QtPlatform::OpenDialog* QtPlatform::FindOpen(DialogHandle dialog) {
  for (OpenDialog* open : openDialogs_) {
    if (open->handle == dialog) {
      return open;
    }
  }
  return nullptr;
}

QWidget* QtPlatform::FindItem(DialogHandle dialog, std::uint16_t item) {
  if (OpenDialog* open = FindOpen(dialog)) {
    for (const auto& [id, widget] : open->items) {
      if (id == item) {
        return widget;
      }
    }
  }
  return nullptr;
}

void QtPlatform::ShowDialog(const DialogTemplate& dialog, DialogProc procedure, Program& program) {
  TemplateDialog widget(window_.get());
  widget.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  widget.setWindowTitle(Latin1(dialog.title));
  widget.setFont(DialogFont(dialog));
  const DialogFontMetrics metrics = DialogMetricsOf(widget.font());
  const QSize size(DialogUnitsToPixelsX(dialog.width, metrics),
                   DialogUnitsToPixelsY(dialog.height, metrics));
  widget.setFixedSize(size);

  OpenDialog open{nextHandle_++, &widget, {}};
  QWidget* firstTabStop =
      AddControls(dialog, metrics, open, [&program, procedure, handle = open.handle](int id) {
        procedure(program, handle, WM_COMMAND, static_cast<std::uintptr_t>(id));
      });
  const QWindow* owner = window_->windowHandle();
  widget.move(DialogPosition(
      *canvasWidget_,
      QPoint(DialogUnitsToPixelsX(dialog.x, metrics), DialogUnitsToPixelsY(dialog.y, metrics)),
      size, owner != nullptr ? owner->frameMargins() : QMargins()));

  openDialogs_.push_back(&open);
  // A procedure that returns true leaves the first focus to the platform.
  const bool platformFocus = procedure(program, open.handle, WM_INITDIALOG, 0);
  if (platformFocus && firstTabStop != nullptr) {
    firstTabStop->setFocus();
  }
  if (!open.ended) {
    widget.exec();
  }
  openDialogs_.pop_back();
}

QWidget* QtPlatform::AddControls(const DialogTemplate& dialog, const DialogFontMetrics& metrics,
                                 OpenDialog& open, const std::function<void(int)>& press) {
  QWidget* firstTabStop = nullptr;
  QWidget* previousTabStop = nullptr;
  QLabel* previousLabel = nullptr;
  for (const ControlTemplate& control : dialog.controls) {
    QWidget* item = MakeControl(control, *open.widget);
    if (auto* field = qobject_cast<QLineEdit*>(item);
        field != nullptr && previousLabel != nullptr) {
      LabelField(*previousLabel, *field);
    }
    previousLabel = qobject_cast<QLabel*>(item);
    const PixelRect r =
        DialogUnitsToPixels(control.x, control.y, control.width, control.height, metrics);
    item->setGeometry(r.x, r.y, r.width, r.height);
    if (control.id != IDC_NONE) {
      open.items.emplace_back(control.id, item);
    }
    if (IsButton(control.kind)) {
      QObject::connect(static_cast<QPushButton*>(item), &QPushButton::clicked, open.widget,
                       [press, id = control.id] { press(id); });
    }
    // Creation order is the tab order, as the templates list the controls.
    if ((control.style & WS_TABSTOP) != 0) {
      if (previousTabStop != nullptr) {
        QWidget::setTabOrder(previousTabStop, item);
      } else {
        firstTabStop = item;
      }
      previousTabStop = item;
    }
  }
  return firstTabStop;
}

void QtPlatform::SetItemText(DialogHandle dialog, std::uint16_t item, std::string_view text) {
  QWidget* widget = FindItem(dialog, item);
  if (auto* field = qobject_cast<QLineEdit*>(widget)) {
    field->setText(Utf8(text));
    // A field given a text shows its start, as an edit control does; the
    // cursor at the end would scroll a long number's first digits away.
    field->setCursorPosition(0);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(Utf8(text));
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    button->setText(Utf8(text));
  }
}

std::string QtPlatform::GetItemText(DialogHandle dialog, std::uint16_t item) {
  QWidget* widget = FindItem(dialog, item);
  if (auto* field = qobject_cast<QLineEdit*>(widget)) {
    return field->text().toStdString();
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    return label->text().toStdString();
  }
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    return button->text().toStdString();
  }
  return {};
}

void QtPlatform::EndDialog(DialogHandle dialog) {
  if (OpenDialog* open = FindOpen(dialog)) {
    open->ended = true;
    open->widget->done(0);
  }
}

void QtPlatform::ShowMessage(DialogHandle owner, std::string_view title, std::string_view text) {
  OpenDialog* open = FindOpen(owner);
  QWidget* parent = open != nullptr ? static_cast<QWidget*>(open->widget) : window_.get();
  QMessageBox box(QMessageBox::Warning, Utf8(title), Utf8(text), QMessageBox::Ok, parent);
  box.exec();
}

void QtPlatform::SendCommand(std::uint16_t command) {
  if (program_ != nullptr) {
    MainWndProc(*program_, WM_COMMAND, command);
  }
}

void QtPlatform::Erase() {
  canvas_.EraseToBlack();
  canvasWidget_->update();
}

void QtPlatform::Present() {
  canvasWidget_->update();
}

void QtPlatform::PresentFrame() {
  canvasWidget_->repaint();
}

void QtPlatform::WaitForInput(std::int64_t until) {
  // Paints, window-system requests, timers and the close box get through;
  // what the user types or clicks meanwhile is dropped, as the run owns the
  // window.
  runInputFilter_->active = true;
  runInputFilter_->heard = false;
  QCoreApplication::processEvents();
  const std::int64_t left = until - Nanoseconds();
  if (!runInputFilter_->heard && left > 0) {
    QEventLoop loop;
    QTimer timer;
    if (until != kNever) {
      timer.setSingleShot(true);
      timer.setTimerType(Qt::PreciseTimer);
      QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
      timer.start(
          static_cast<int>(std::min<std::int64_t>((left + 999'999) / 1'000'000, INT32_MAX)));
    }
    runInputFilter_->waiting = &loop;
    loop.exec();
    runInputFilter_->waiting = nullptr;
  }
  runInputFilter_->active = false;
}

void QtPlatform::ShowRunState(RunState state) {
  window_->setWindowTitle(QString::fromStdString(WindowTitle(state)));
}

void QtPlatform::DestroyMainWindow() {
  window_->hide();
  if (program_ != nullptr) {
    MainWndProc(*program_, WM_DESTROY, 0);
  } else {
    PostQuit(0);
  }
}

void QtPlatform::PostQuit(int exitCode) {
  QCoreApplication::exit(exitCode);
}

void QtPlatform::OnMenuCommand(std::uint16_t command) {
  if (program_ != nullptr) {
    program_->gate.Menu(*program_, command);
  }
}

void QtPlatform::OnCloseRequested() {
  if (program_ == nullptr) {
    DestroyMainWindow();
    return;
  }
  program_->gate.Close(*program_);
  runInputFilter_->Wake();
}
