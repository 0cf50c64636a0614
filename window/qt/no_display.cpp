/*
 * Installs a message handler that queues Qt's messages and turns a fatal one into a Japanese line
 * and exit code 1; ending the watch puts the earlier handler back and replays the queue in order.
 */
#include "window/qt/no_display.h"

#include <QMessageLogContext>
#include <cstdio>
#include <cstdlib>

namespace rumitaku::qt {
namespace {

constexpr char kNoDisplay[] =
    "rumitaku: ウィンドウを開く画面（ディスプレイ）につながりませんでした。"
    "デスクトップの中で開くか、DISPLAY の設定を確かめてください。\n";

struct HeldMessage {
  QtMsgType type;
  QString text;
};

QList<HeldMessage>& heldMessages() {
  static QList<HeldMessage> held;
  return held;
}

void holdOrEnd(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) {
    heldMessages().append({type, text});
    return;
  }
  std::fputs(kNoDisplay, stderr);
  std::fflush(stderr);
  std::_Exit(1);  // inside Qt's half-made application: nothing of it may run down
}

}  // namespace

NoDisplayWatch::NoDisplayWatch() : previous_(qInstallMessageHandler(holdOrEnd)) {}

NoDisplayWatch::~NoDisplayWatch() { watchEnds(); }

void NoDisplayWatch::watchEnds() {
  // The destructor calls this too, so a second call must neither reinstall the handler nor replay.
  if (!watching_) return;
  watching_ = false;
  // Restored before the replay, so a message logged meanwhile is not appended to the list being
  // walked.
  qInstallMessageHandler(previous_);
  for (const HeldMessage& message : heldMessages()) {
    if (previous_ != nullptr) {
      previous_(message.type, QMessageLogContext(), message.text);
    } else {
      std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
    }
  }
  heldMessages().clear();
}

}  // namespace rumitaku::qt
