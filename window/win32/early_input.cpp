#include "window/win32/early_input.h"

namespace rumitaku::win32 {
namespace {

// One box at a time on the window's thread.
thread_local bool waitingForBox = false;
thread_local DWORD boxActiveSince = 0;

bool isPersonsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_LBUTTONDOWN && message <= WM_MOUSELAST);
}

// A message's time is when the key or button went down, also for input that
// the window system hands over only once the thread looks for it again.
bool madeBeforeTheBox(const MSG& message) {
  return waitingForBox || static_cast<LONG>(message.time - boxActiveSince) < 0;
}

LRESULT CALLBACK onMessage(int code, WPARAM removal, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && removal == PM_REMOVE && isPersonsInput(message->message) &&
      madeBeforeTheBox(*message)) {
    message->message = WM_NULL;
  }
  return ::CallNextHookEx(nullptr, code, removal, lParam);
}

LRESULT CALLBACK onActivation(int code, WPARAM window, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && waitingForBox) {
    waitingForBox = false;
    boxActiveSince = ::GetTickCount();
  }
  return ::CallNextHookEx(nullptr, code, window, lParam);
}

}  // namespace

EarlyInputDropper::EarlyInputDropper()
    : messages_(::SetWindowsHookExW(WH_GETMESSAGE, &onMessage, nullptr, ::GetCurrentThreadId())),
      activations_(::SetWindowsHookExW(WH_CBT, &onActivation, nullptr, ::GetCurrentThreadId())) {
  waitingForBox = true;
}

EarlyInputDropper::~EarlyInputDropper() {
  if (messages_ != nullptr) ::UnhookWindowsHookEx(messages_);
  if (activations_ != nullptr) ::UnhookWindowsHookEx(activations_);
  waitingForBox = false;
}

}  // namespace rumitaku::win32
