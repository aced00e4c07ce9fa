// SPDX-License-Identifier: MIT
#include "shell/qt/no_display.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The category is kept as its own bytes so a held message does not point into a context that ended
// with the handler call.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

QtMessageHandler previousHandler = nullptr;
bool holding = false;

std::vector<HeldMessage>& Held() {
  static std::vector<HeldMessage> messages;
  return messages;
}

void PassOn(const HeldMessage& message) {
  // Rebuilt with no file, line or function, only the category.
  const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
  if (previousHandler != nullptr) {
    previousHandler(message.type, context, message.text);
  }
}

void HoldOrExplain(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // This fatal message is replaced: _Exit ends the process at once with code 1, before Qt aborts.
  if (type == QtFatalMsg && text.contains("platform plugin")) {
    std::fputs(
        "orbit-simulator: no display found; to run without one, set "
        "QT_QPA_PLATFORM=offscreen, or draw a run with orbit-snapshot\n",
        stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  HeldMessage message{type, QByteArray(context.category), text};
  // For any other fatal message, everything held is passed on first, in the order it arrived, then
  // the fatal message itself.
  if (type == QtFatalMsg) {
    for (const HeldMessage& before : Held()) {
      PassOn(before);
    }
    PassOn(message);
    return;
  }
  Held().push_back(std::move(message));
}

}  // namespace

NoDisplayGuard::NoDisplayGuard() {
  holding = true;
  previousHandler = qInstallMessageHandler(HoldOrExplain);
}

// Releases held messages even if the guard goes away before Started() was called.
NoDisplayGuard::~NoDisplayGuard() {
  Started();
}

void NoDisplayGuard::Started() {
  // Makes Started() act only once; the destructor after it does nothing.
  if (!holding) {
    return;
  }
  holding = false;
  // Restored before the replay, so new messages are no longer held.
  qInstallMessageHandler(previousHandler);
  for (const HeldMessage& message : Held()) {
    PassOn(message);
  }
  Held().clear();
}
