// Files handed over other than through 参照: dropped on the window (an HDROP
// built in memory, as the shell sends it), or named when rumitaku.exe starts.
#include "tests/window_win32/support.h"
// After windows.h, which it needs.
#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "renumber/messages.h"
#include "window/win32/file_drop.h"
#include "window/win32/wide.h"

namespace rumitaku::win32_test {
namespace {

// A DROPFILES block with wide paths, each NUL-terminated, and a NUL after the last.
HGLOBAL dropOf(const std::vector<std::filesystem::path>& paths) {
  // Paths are laid end to end: for "a" and "b" the list is a, NUL, b, NUL, and the closing NUL
  // below makes an empty string that ends the list.
  std::wstring list;
  for (const auto& path : paths) {
    list += path.wstring();
    list.push_back(L'\0');
  }
  list.push_back(L'\0');
  // The size counts bytes, not characters: a single path of 10 characters makes 12 wide characters
  // with its two NULs, so 24 bytes follow the header.
  const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  // GHND gives a movable, zeroed block, so the header fields not set below stay zero, and the
  // block has to be locked before it can be written through a pointer.
  const HGLOBAL memory = ::GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
  // An offset from the start of the block, not a pointer: the list begins right behind the header,
  // where the memcpy below puts it.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(),
              list.size() * sizeof(wchar_t));
  ::GlobalUnlock(memory);
  // Nothing here frees the block. It goes unlocked to whoever receives the message or the medium,
  // so each use needs a block of its own.
  return memory;
}

// The scratch folder's usual clean-up cannot walk paths beyond MAX_PATH under
// wine: the file and its folders go one by one, deepest first.
void removeLongTree(const std::filesystem::path& file, const std::filesystem::path& top) {
  ::DeleteFileW(file.c_str());
  // RemoveDirectoryW takes only empty folders, hence the file first and then upwards. The top
  // folder itself stays. It must be an ancestor of the file, spelled the same way, because the
  // parent of a root is the root again and the loop would not end.
  for (auto folder = file.parent_path(); folder != top; folder = folder.parent_path()) {
    ::RemoveDirectoryW(folder.c_str());
  }
}

using Drop = FormTest;

// Each row sends its drop straight to the form and reads the label. Several accepted files show as
// the first one's path and the number of the others, so a drop of the second and then the first
// scenario reads as the second's path with " ほか 1 個".
TEST_F(Drop, TakesEveryOrdinarySnrFileAndNothingElse) {
  std::filesystem::path deep = folder();
  while (deep.wstring().size() < 300) deep /= L"とても長い名前のシナリオ保管用フォルダ";
  std::filesystem::create_directories(deep);
  // The extension is in upper case and the path is over 300 characters long, so one row covers
  // both the comparison of extensions and the length of the path.
  const std::filesystem::path longOne = deep / L"最終話.SNR";
  windows_test::writeBytes(longOne, sampleBytes());
  const std::filesystem::path first = sample(L"第一話.snr");
  const std::filesystem::path second = sample(L"第二話.snr");
  const std::filesystem::path text = folder() / L"メモ.txt";
  windows_test::writeBytes(text, "memo");
  // A folder that bears the extension, so a check of the name alone would let it through.
  const std::filesystem::path snrFolder = folder() / L"古い.snr";
  std::filesystem::create_directories(snrFolder);
  const std::filesystem::path hidden = sample(L"隠し.snr");
  // Apart from this attribute the file is a copy of the same sample as the accepted ones, so only
  // the attribute can be the reason for its refusal.
  windows_test::addAttributes(hidden, FILE_ATTRIBUTE_HIDDEN);

  struct Case {
    const char* name;
    std::vector<std::filesystem::path> dropped;
    std::wstring chosen;  // empty: the label stays empty
  };
  // In the row of five, the text file, the folder and the hidden file drop out. Two scenarios
  // remain in the order they were dropped, which gives the first's path and a count of 1.
  const Case cases[] = {
      {"one scenario", {first}, first.wstring()},
      {"two scenarios", {second, first}, second.wstring() + L" ほか 1 個"},
      {"long path, upper case", {text, longOne}, longOne.wstring()},
      {"folder then scenario", {snrFolder, first}, first.wstring()},
      {"scenarios among other things",
       {first, text, snrFolder, second, hidden},
       first.wstring() + L" ほか 1 個"},
      {"text file only", {text}, L""},
      {"folder only", {snrFolder}, L""},
      {"hidden scenario", {hidden}, L""},
      {"missing scenario", {folder() / L"無い.snr"}, L""},
  };
  ModalAnswers answers;
  // The label is emptied before each drop, or a row that chooses nothing would still show the path
  // of the row before.
  for (const Case& c : cases) {
    ::SetWindowTextW(control(form::kLblFilePath), L"");
    ::SendMessageW(form().hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(c.dropped)), 0);
    pumpForm();
    EXPECT_EQ(labelText(), c.chosen) << c.name;
  }
  EXPECT_EQ(answers.dialogsSeen(), 0) << "a drop ran something";
  // The checks above are all EXPECTs, which do not leave the test, so this removal is reached even
  // when a row fails.
  removeLongTree(longOne, folder());
}

// A drop while a run works, or while its box is open, would leave the box
// naming another file than the field: it is refused, as the Qt window does.
TEST_F(Drop, RefusedWhileARunWorksOrItsBoxIsOpen) {
  const std::filesystem::path running = sample(L"第一話.snr");
  const std::filesystem::path other = sample(L"第二話.snr");
  // Sent, not posted: the form has dealt with the drop by the time the call returns, so the state
  // set around it is the one the drop meets. Each call builds a new block.
  auto dropOther = [&] {
    ::SendMessageW(form().hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf({other})), 0);
  };
  // No file is chosen yet, so an empty label afterwards means that the drop was refused.
  form().setBusy(true);
  dropOther();
  form().setBusy(false);
  EXPECT_EQ(labelText(), L"") << "taken while busy";

  form().chooseFile(running);
  ModalAnswers answers;
  std::wstring boxText;
  // This runs while the box is open. The text is read first, then the other file is dropped, and
  // only then is the box closed, so the drop falls inside the run.
  answers.add([&](HWND box) {
    boxText = readMessageBox(box).text;
    dropOther();
    ::SendMessageW(box, WM_COMMAND, IDOK, 0);
  });
  clickButton(form::kCmdWrite);
  EXPECT_NE(boxText.find(L"第一話_rnm.snr"), std::wstring::npos);
  EXPECT_EQ(labelText(), running.wstring()) << "taken while the box was open";

  // The same drop is now taken, which shows that the refusals above came from the state of the
  // form and not from the file.
  dropOther();
  pumpForm();
  EXPECT_EQ(labelText(), other.wstring()) << "refused once the run was over";
}

// The tooltip window this thread made for the form, if any.
HWND pathTipOf(HWND form) {
  // The callback is a plain function pointer and can capture nothing, so the form to look for and
  // the window found travel together through the one LPARAM.
  struct Search {
    HWND form;
    HWND tip;
  } search{form, nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        auto* s = reinterpret_cast<Search*>(found);
        wchar_t name[32] = {};
        ::GetClassNameW(window, name, 32);
        // A tooltip is a top-level window with an owner, not a child of the form, so the thread's
        // windows are searched and the owner is compared. The first match ends the search.
        if (std::wstring_view(name) == TOOLTIPS_CLASSW &&
            ::GetWindow(window, GW_OWNER) == s->form) {
          s->tip = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.tip;
}

// lblFilePath shows the ends of a long path; its tooltip asks the form for the
// whole path, broken at its separators so it stays on the screen.
TEST_F(Drop, PathFieldsTooltipHoldsTheWholePath) {
  std::filesystem::path deep = L"C:\\シナリオ";
  while (deep.wstring().size() < 300) deep /= L"とても長い名前のシナリオ保管用フォルダ";
  // The file is never created: the test needs only its path.
  const std::filesystem::path file = deep / L"最終話.snr";
  form().chooseFile(file);
  const HWND tip = pathTipOf(form().hwnd());
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  // The request is filled in by hand as the tooltip would send it, so no mouse has to hover.
  // TTF_IDISHWND says that idFrom holds the control's window handle and not a number chosen for
  // the tool.
  NMTTDISPINFOW request{};
  request.hdr.hwndFrom = tip;
  request.hdr.idFrom = reinterpret_cast<UINT_PTR>(control(form::kLblFilePath));
  request.hdr.code = TTN_GETDISPINFOW;
  request.uFlags = TTF_IDISHWND;
  ::SendMessageW(form().hwnd(), WM_NOTIFY, request.hdr.idFrom, reinterpret_cast<LPARAM>(&request));
  ASSERT_NE(request.lpszText, nullptr);
  // Copied into a string so that the breaks can be taken out. What is left must equal the path
  // exactly, so the breaks may add to the text but replace nothing in it.
  std::wstring shown = request.lpszText;
  EXPECT_NE(shown.find(L"\r\n"), std::wstring::npos);
  std::erase(shown, L'\r');
  std::erase(shown, L'\n');
  EXPECT_EQ(shown, file.wstring());
  EXPECT_EQ(labelText(), file.wstring()) << "the control holds the whole path";
}

TEST_F(Drop, TheNextBrowseStartsFromTheDroppedFile) {
  const std::filesystem::path dropped = sample(L"第一話.snr");
  ::SendMessageW(form().hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf({dropped})), 0);
  pumpForm();
  // Emptied, so only the dialog's answer can fill it: what it offers, accepted as it is.
  ::SetWindowTextW(control(form::kLblFilePath), L"");
  ModalAnswers answers;
  answers.add(acceptDialog);
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(labelText(), dropped.wstring());
}

// What Explorer hands a drop target: a data object offering the files as CF_HDROP.
class DraggedFiles final : public IDataObject {
 public:
  explicit DraggedFiles(const std::vector<std::filesystem::path>& paths) : paths_(paths) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    // Any other interface is refused with a null pointer, as COM asks. Success takes no reference,
    // since the counts below are fixed.
    if (!::IsEqualIID(id, IID_IUnknown) && !::IsEqualIID(id, IID_IDataObject)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IDataObject*>(this);
    return S_OK;
  }
  // The object lives on the test's stack and no reference count ever deletes it, so the numbers
  // returned are constants. It has to outlive the target's use of it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    // tymed is a set of flags: a caller that accepts several media is served as long as global
    // memory is among them.
    if (format->cfFormat != CF_HDROP || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    *medium = {};
    medium->tymed = TYMED_HGLOBAL;
    // Each call hands out a new block. The cleared medium names no object for its release, so the
    // receiver frees the memory itself.
    medium->hGlobal = dropOf(paths_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return format->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // The interface wants this pointer cleared even when the call fails.
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  std::vector<std::filesystem::path> paths_;
};

using DragAndDrop = FormTest;

// The cursor Windows shows follows the effect: copy for a scenario among the
// files, forbidden (none) for anything else; only a scenario's drop chooses it.
TEST_F(DragAndDrop, OffersCopyOnlyForAScenarioAndDropsIt) {
  const std::filesystem::path scenario = sample(L"第一話.snr");
  const std::filesystem::path text = folder() / L"メモ.txt";
  windows_test::writeBytes(text, "memo");
  struct Case {
    const char* name;
    std::vector<std::filesystem::path> dragged;
    DWORD effect;
  };
  const Case cases[] = {
      {"scenario", {scenario}, DROPEFFECT_COPY},
      {"text then scenario", {text, scenario}, DROPEFFECT_COPY},
      {"text", {text}, DROPEFFECT_NONE},
      {"folder", {folder()}, DROPEFFECT_NONE},
  };
  for (const Case& c : cases) {
    // The target's callback writes here by reference, so this has to live until the target is
    // released at the end of the pass.
    std::vector<std::filesystem::path> chosen;
    auto* target = new win32::FileDropTarget(
        [&](const std::vector<std::filesystem::path>& paths) { chosen = paths; },
        [] { return true; });
    DraggedFiles data(c.dragged);
    // The effect goes in as what the source allows and comes out as what the target picks. It is
    // set to all three again before each call, or an answer left over from the last call could
    // pass for a new one.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    target->DragEnter(&data, MK_LBUTTON, {10, 10}, &effect);
    EXPECT_EQ(effect, c.effect) << c.name;
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    // DragOver gets no data object, so its answer has to rest on what the target learned in
    // DragEnter.
    target->DragOver(MK_LBUTTON, {20, 20}, &effect);
    EXPECT_EQ(effect, c.effect) << c.name;
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    target->Drop(&data, 0, {20, 20}, &effect);
    // Text and scenario together hand over one file, not two: the target has filtered the list
    // before the callback sees it.
    EXPECT_EQ(chosen.size(), c.effect == DROPEFFECT_COPY ? 1u : 0u) << c.name;
    if (!chosen.empty()) {
      EXPECT_EQ(chosen[0], scenario) << c.name;
    }
    target->Release();
  }
}

TEST_F(DragAndDrop, RefusesEveryDragWhileTheWindowTakesNone) {
  const std::filesystem::path scenario = sample(L"第一話.snr");
  bool chosen = false;
  // The second callback says whether the window takes files at the moment. Here it says no, so
  // even a scenario offered for copying must come back as none.
  auto* target = new win32::FileDropTarget(
      [&](const std::vector<std::filesystem::path>&) { chosen = true; }, [] { return false; });
  DraggedFiles data({scenario});
  DWORD effect = DROPEFFECT_COPY;
  target->DragEnter(&data, MK_LBUTTON, {10, 10}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  effect = DROPEFFECT_COPY;
  target->Drop(&data, 0, {20, 20}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_FALSE(chosen);
  target->Release();
}

TEST_F(DragAndDrop, TheWindowIsADropTarget) {
  auto* other = new win32::FileDropTarget([](const std::vector<std::filesystem::path>&) {},
                                          [] { return true; });
  // OLE allows one drop target per window, so trying to register a second one reveals whether the
  // form already has its own.
  const HRESULT registered = ::RegisterDragDrop(form().hwnd(), other);
  // Should the registration succeed, the test has put its own target on the form and takes it off
  // again before the check reports the failure.
  if (SUCCEEDED(registered)) ::RevokeDragDrop(form().hwnd());
  EXPECT_EQ(registered, DRAGDROP_E_ALREADYREGISTERED);
  other->Release();
}

// rumitaku.exe started as Explorer starts it for a file dropped on its icon.
class StartedWithFile : public windows_test::JapaneseFolderTest {
 protected:
  // Ends a program that a failed check left running. It comes before the base class's TearDown
  // because the program has folder() as its current directory. A zeroed process_ means there is
  // nothing to end.
  void TearDown() override {
    if (process_.hProcess != nullptr) {
      ::TerminateProcess(process_.hProcess, 9);
      ::CloseHandle(process_.hProcess);
      ::CloseHandle(process_.hThread);
    }
    JapaneseFolderTest::TearDown();
  }

  // The program's window once it is shown, or nullptr.
  HWND start(const std::wstring& argument) { return start(std::vector<std::wstring>{argument}); }
  HWND start(const std::vector<std::wstring>& arguments) {
    // The path is made absolute because the program starts in folder(). Program and arguments are
    // each quoted, so spaces do not split them. The string is not const, as CreateProcessW may
    // write to its command line.
    std::wstring command = L"\"" + std::filesystem::absolute(RUMITAKU_PROGRAM).wstring() + L"\"";
    for (const std::wstring& argument : arguments) command += L" \"" + argument + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder().c_str(), &startup, &process_)) {
      return nullptr;
    }
    ::WaitForInputIdle(process_.hProcess, 30000);
    return waitFor(L"Rumitaku.Form1");
  }

  // Polls for up to about 30 seconds, 300 tries with 100 ms between them, and gives nullptr after
  // that. The callback receives only this object, so the class name wanted and the window found
  // pass through members.
  HWND waitFor(const wchar_t* className) {
    for (int tries = 0; tries < 300; ++tries) {
      found_ = nullptr;
      ::EnumWindows(
          [](HWND window, LPARAM self) -> BOOL {
            auto* test = reinterpret_cast<StartedWithFile*>(self);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            // The process is compared as well as the class, because "#32770" is the class of
            // dialogs in every program on the desktop.
            if (owner == test->process_.dwProcessId && ::IsWindowVisible(window) &&
                std::wstring_view(name) == test->wanted_) {
              test->found_ = window;
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>((wanted_ = className, this)));
      if (found_ != nullptr) return found_;
      ::Sleep(100);
    }
    return nullptr;
  }

  DWORD exitCode() {
    ::WaitForSingleObject(process_.hProcess, 30000);
    // Starts as a nonzero code, so a query that fails cannot be taken for an exit with 0. A
    // program still running after the wait gives a nonzero code too.
    DWORD code = 259;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

  PROCESS_INFORMATION process_{};
  std::wstring wanted_;
  HWND found_ = nullptr;
};

// The window belongs to another process, so the clicks are posted: a sent click would not return
// while the box it opens is up. The box is then found by polling.
TEST_F(StartedWithFile, TheFileIsChosenAndTheStartButtonRenumbersItAsTheConsoleToolDoes) {
  const std::filesystem::path file = folder() / L"夜の表通り.snr";
  windows_test::writeBytes(file, sampleBytes());
  const HWND window = start(file.wstring());
  ASSERT_NE(window, nullptr);
  const HWND label = ::GetDlgItem(window, win32::controlId(form::kLblFilePath));
  EXPECT_EQ(textOf(label), file.wstring());

  ::PostMessageW(::GetDlgItem(window, win32::controlId(form::kCmdWrite)), BM_CLICK, 0, 0);
  const HWND box = waitFor(L"#32770");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(readMessageBox(box).text.starts_with(win32::wide(kSuccessHead)));
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  ::PostMessageW(::GetDlgItem(window, win32::controlId(form::kCmdClose)), BM_CLICK, 0, 0);
  EXPECT_EQ(exitCode(), 0u);
  // Read only after the program has ended, and compared byte for byte with what the console tool
  // makes of the same file.
  EXPECT_EQ(windows_test::readBytes(folder() / L"夜の表通り_rnm.snr"),
            cliOutputFor(file, L"--start 0"));
}

// As Explorer starts it for several files dropped on its icon or sent to it:
// every one is chosen, and the start button writes each and sums them up.
TEST_F(StartedWithFile, SeveralFilesAreChosenAndTheStartButtonWritesEachAndSumsUp) {
  const std::filesystem::path first = folder() / L"夜の表通り.snr";
  const std::filesystem::path second = folder() / L"第二話.snr";
  windows_test::writeBytes(first, sampleBytes());
  windows_test::writeBytes(second, sampleBytes());
  const HWND window = start({first.wstring(), second.wstring()});
  ASSERT_NE(window, nullptr);
  const HWND label = ::GetDlgItem(window, win32::controlId(form::kLblFilePath));
  EXPECT_EQ(textOf(label), first.wstring() + L" ほか 1 個");

  ::PostMessageW(::GetDlgItem(window, win32::controlId(form::kCmdWrite)), BM_CLICK, 0, 0);
  const HWND box = waitFor(L"#32770");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(readMessageBox(box).text,
            L"ファイル 2 個のうち、2 個を書き出しました（警告 0 個、エラー 0 個）。");
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  ::PostMessageW(::GetDlgItem(window, win32::controlId(form::kCmdClose)), BM_CLICK, 0, 0);
  EXPECT_EQ(exitCode(), 0u);
  // Both inputs hold the same bytes, so one run of the console tool gives the expected content for
  // both new files.
  const std::string expected = cliOutputFor(first, L"--start 0");
  EXPECT_EQ(windows_test::readBytes(folder() / L"夜の表通り_rnm.snr"), expected);
  EXPECT_EQ(windows_test::readBytes(folder() / L"第二話_rnm.snr"), expected);
}

// A name of no ordinary file chooses nothing and is named in a warning over
// the window, as the Qt window does.
TEST_F(StartedWithFile, APathThatIsNoOrdinaryFileIsNamedInAWarningOverTheWindow) {
  const std::filesystem::path notAFile = folder() / L"フォルダ.snr";
  std::filesystem::create_directories(notAFile);
  const std::filesystem::path missing = folder() / L"無い.snr";
  struct Case {
    std::filesystem::path argument;
    std::wstring text;
  };
  const Case cases[] = {
      {notAFile, L"シナリオファイルが存在しません\r\n「" + notAFile.wstring() +
                     L"」はフォルダーです。シナリオファイル（.snr）を選んでください。"},
      {missing, L"シナリオファイルが存在しません\r\n「" + missing.wstring() + L"」"},
  };
  // Each row starts a program of its own and sees it end before the next one begins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument.string());
    const HWND window = start(c.argument.wstring());
    ASSERT_NE(window, nullptr);
    const HWND box = waitFor(L"#32770");
    ASSERT_NE(box, nullptr) << "no warning";
    const ShownBox shown = readMessageBox(box);
    std::wstring text = shown.text;
    std::erase(text, L'\r');
    std::wstring expected = c.text;
    std::erase(expected, L'\r');
    // Broken where a line does not fit: compared without the breaks it was given.
    std::erase(text, L'\n');
    std::erase(expected, L'\n');
    EXPECT_EQ(text, expected);
    EXPECT_EQ(::GetWindow(box, GW_OWNER), window);
    RECT boxFrame{};
    RECT windowFrame{};
    ::GetWindowRect(box, &boxFrame);
    ::GetWindowRect(window, &windowFrame);
    // The middle of the box is tested and not its whole frame, so a box larger than the window
    // still passes if it is centred over it.
    const POINT centre{(boxFrame.left + boxFrame.right) / 2, (boxFrame.top + boxFrame.bottom) / 2};
    EXPECT_TRUE(::PtInRect(&windowFrame, centre))
        << "the box at " << boxFrame.left << "," << boxFrame.top << ", the window at "
        << windowFrame.left << "," << windowFrame.top;
    EXPECT_EQ(textOf(::GetDlgItem(window, win32::controlId(form::kLblFilePath))), L"");
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(exitCode(), 0u);
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
    // Cleared once the handles are closed, or TearDown would use them again. A row that stops at
    // an ASSERT does not get here and leaves its process to TearDown.
    process_ = {};
  }
}

}  // namespace
}  // namespace rumitaku::win32_test
