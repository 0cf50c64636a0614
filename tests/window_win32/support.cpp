/*
 * Puts a real form window on the test's own thread, feeds it keys and clicks, and reads back what
 * a user would see. A call that opens a modal dialog does not return until the dialog closes, so a
 * timer served by the dialog's own message loop finds it, records it and answers it. For that a
 * ModalAnswers object has to exist before the click that opens the dialog. The console tool runs
 * as a separate process on a copy of the scenario, which gives tests bytes to compare with.
 */
#include "tests/window_win32/support.h"

#include <dlgs.h>

#include <algorithm>

#include "window/win32/ole_apartment.h"

namespace rumitaku::win32_test {
namespace {

// A timer callback gets no pointer of the caller's, so the live object is reached through this. It
// holds one object at a time.
ModalAnswers* current = nullptr;

// The apartment the program's wWinMain makes, here for the whole test run.
class Apartment final : public ::testing::Environment {
 public:
  void SetUp() override { apartment_.emplace(); }
  void TearDown() override { apartment_.reset(); }

 private:
  std::optional<win32::OleApartment> apartment_;
};
// googletest owns and deletes the environment. Registering it from a static initialiser puts it in
// place before the tests run.
[[maybe_unused]] auto* const kApartment = ::testing::AddGlobalTestEnvironment(new Apartment);

// The enabled, visible top-level dialog windows of this thread.
std::vector<HWND> openDialogs() {
  std::vector<HWND> dialogs;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        wchar_t name[16] = {};
        ::GetClassNameW(window, name, 16);
        // A class name longer than the buffer is cut to 15 characters, which still cannot equal
        // this one.
        if (std::wstring_view(name) == L"#32770" && ::IsWindowVisible(window)) {
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&dialogs));
  return dialogs;
}

// System icons are shared, so loading one again gives the same handle and comparing handles is
// enough. They must not be destroyed.
MessageIcon iconOf(HICON icon) {
  if (icon == nullptr) return MessageIcon::None;
  if (icon == ::LoadIconW(nullptr, IDI_EXCLAMATION)) return MessageIcon::Warning;
  if (icon == ::LoadIconW(nullptr, IDI_INFORMATION)) return MessageIcon::Information;
  return MessageIcon::None;
}

}  // namespace

ModalAnswers::ModalAnswers() {
  current = this;
  // Without a window the id passed in is ignored. The returned one is needed to kill the timer.
  timer_ = ::SetTimer(nullptr, 0, 50, &ModalAnswers::onTimer);
}

ModalAnswers::~ModalAnswers() {
  ::KillTimer(nullptr, timer_);
  current = nullptr;
}

void CALLBACK ModalAnswers::onTimer(HWND, UINT, UINT_PTR, DWORD) {
  // KillTimer leaves a WM_TIMER that is already queued, so a tick can still come after the
  // destructor.
  if (current == nullptr) return;
  for (HWND dialog : openDialogs()) current->answer(dialog);
}

void ModalAnswers::answer(HWND dialog) {
  // Ticks come about every 50 ms and can meet the same open dialog repeatedly. Matching the handle
  // keeps it from using up the next dialog's answer.
  const auto given = std::find_if(answered_.begin(), answered_.end(),
                                  [&](const Given& g) { return g.dialog == dialog; });
  if (given != answered_.end()) {
    // A dialog still open a second after its answer took it before it was
    // ready (wine under load): the same answer once more.
    if (::GetTickCount() - given->at > 1000) {
      // The unsigned difference survives the tick count's wrap: from 0xFFFFFF00 to 0x00000400 is
      // 0x500, or 1280 ms. Renewing the time spaces further retries by over a second.
      given->at = ::GetTickCount();
      given->answer(dialog);
    }
    return;
  }
  ++dialogsSeen_;
  // Read before the answer is given, since the answer closes the box.
  if (isMessageBox(dialog)) boxes_.push_back(readMessageBox(dialog));
  Answer next;
  if (!answers_.empty()) {
    next = std::move(answers_.front());
    answers_.erase(answers_.begin());
  } else if (isMessageBox(dialog)) {
    next = [](HWND box) { ::PostMessageW(box, WM_COMMAND, IDOK, 0); };
  } else {
    next = cancelDialog;
  }
  // Recorded before the answer runs, so a tick during it finds the dialog already taken.
  answered_.push_back({dialog, next, ::GetTickCount()});
  next(dialog);
}

// The file dialog is the one with a filter list.
bool isMessageBox(HWND dialog) { return filterList(dialog) == nullptr; }

ShownBox readMessageBox(HWND box) {
  ShownBox shown;
  shown.title = textOf(box);
  shown.waitCursor = ::GetCursor() == ::LoadCursorW(nullptr, IDC_WAIT);
  RECT frame{};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // If either call fails, onScreen stays false.
  if (::GetWindowRect(box, &frame) &&
      ::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& area = monitor.rcWork;
    shown.onScreen = frame.left >= area.left && frame.top >= area.top &&
                     frame.right <= area.right && frame.bottom <= area.bottom;
  }
  for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    ::GetClassNameW(child, name, 16);
    if (std::wstring_view(name) != L"Static" && std::wstring_view(name) != L"STATIC") continue;
    const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
    // A box's icon and its text are both static controls; the style tells them apart.
    if ((style & SS_TYPEMASK) == SS_ICON) {
      if (::IsWindowVisible(child)) {
        shown.icon = iconOf(reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0)));
      }
    } else if (shown.text.empty()) {
      shown.text = textOf(child);
    }
  }
  return shown;
}

std::vector<std::wstring> linesOf(std::wstring_view text) {
  std::vector<std::wstring> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(L"\r\n", start);
    // On the last line end is npos and substr stops at the end of the text. "a\r\nb" gives "a" and
    // "b"; an empty text gives one empty line.
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::wstring_view::npos) return lines;
    start = end + 2;
  }
}

HWND fileNameField(HWND dialog) {
  if (HWND combo = ::GetDlgItem(dialog, cmb13)) return combo;
  return ::GetDlgItem(dialog, edt1);
}
HWND filterList(HWND dialog) { return ::GetDlgItem(dialog, cmb1); }

std::wstring textOf(HWND window) {
  // One more than the length, for the terminating null; the resize then drops it.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void chooseInDialog(HWND dialog, const std::filesystem::path& path) {
  ::SetWindowTextW(fileNameField(dialog), path.c_str());
  acceptDialog(dialog);
}

// Posted, not sent, so the caller returns before the dialog starts to close.
void acceptDialog(HWND dialog) {
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
}

void cancelDialog(HWND dialog) {
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
}

RECT rectInParent(HWND control) {
  RECT rect{};
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void pump(const std::function<void(MSG&)>& dispatch) {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (dispatch) {
      dispatch(message);
    } else {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
}

void FormTest::SetUp() {
  JapaneseFolderTest::SetUp();
  form_.emplace(::GetModuleHandleW(nullptr), false);
  ASSERT_NE(form_->hwnd(), nullptr);
  form_->show(SW_SHOWNORMAL);
  ::SetForegroundWindow(form_->hwnd());
  pumpForm();
}

void FormTest::TearDown() {
  form_.reset();
  // Drains what the destroyed form left queued, so that the next test does not receive it.
  pump();
  JapaneseFolderTest::TearDown();
}

void FormTest::pumpForm() {
  pump([this](MSG& message) {
    // Checked for each message, because handling one may close the window.
    if (form_ && form_->hwnd() != nullptr) {
      form_->dispatch(message);
    } else {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  });
}

void FormTest::pressKey(WPARAM key) {
  const HWND focus = ::GetFocus();
  ::PostMessageW(focus, WM_KEYDOWN, key, 1);
  ::PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  pumpForm();
}

void FormTest::type(std::wstring_view text) {
  for (wchar_t c : text) {
    ::PostMessageW(::GetFocus(), WM_CHAR, c, 1);
    // Pumped after each character, so a change of focus takes effect before the next one.
    pumpForm();
  }
}

void FormTest::clickButton(const form::Control& button) {
  ::SendMessageW(control(button), BM_CLICK, 0, 0);
  pumpForm();
}

std::filesystem::path FormTest::sample(const std::wstring& name) const {
  const std::filesystem::path path = folder() / name;
  windows_test::writeBytes(path, sampleBytes());
  return path;
}

std::string sampleBytes() {
  return windows_test::readBytes(std::filesystem::absolute(RUMITAKU_SAMPLE));
}

std::string cliOutputFor(const std::filesystem::path& scenario, const std::wstring& arguments) {
  // A folder of its own keeps the tool's output from overwriting the file the form writes beside
  // the scenario.
  const std::filesystem::path folder = scenario.parent_path() / L"cli";
  std::filesystem::create_directories(folder);
  const std::filesystem::path copy = folder / scenario.filename();
  std::filesystem::copy_file(scenario, copy, std::filesystem::copy_options::overwrite_existing);
  std::wstring command = L"\"" + std::filesystem::absolute(RUMITAKU_CLI).wstring() + L"\" " +
                         arguments + L" \"" + copy.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process)) {
    // Not the bytes of a scenario, so a comparison with the form's file fails and shows the
    // reason.
    return "<cli did not start>";
  }
  ::WaitForSingleObject(process.hProcess, 60000);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  std::wstring output = copy.wstring();
  // Takes off a four-character extension, which the scenario's name must have: "a.snr" becomes
  // "a", then "a_rnm.snr".
  output.resize(output.size() - 4);
  return windows_test::readBytes(output + L"_rnm.snr");
}

}  // namespace rumitaku::win32_test
