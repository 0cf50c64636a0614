#include "window/win32/open_dialog.h"

#include <commctrl.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <filesystem>

#include "window/form/form.h"
#include "window/win32/wide.h"
#include "window/win32/wine.h"

namespace rumitaku::win32 {
namespace {

using Microsoft::WRL::ComPtr;

constexpr UINT_PTR kGuardId = 1;

// A string the shell allocated, freed with it.
std::wstring taken(PWSTR text) {
  std::wstring result = text == nullptr ? L"" : text;
  ::CoTaskMemFree(text);
  return result;
}

std::optional<std::wstring> fileSystemPath(IShellItem* item) {
  PWSTR path = nullptr;
  if (item == nullptr || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
    return std::nullopt;
  }
  return taken(path);
}

bool typedPathFits(IFileDialog& dialog) {
  PWSTR typed = nullptr;
  if (FAILED(dialog.GetFileName(&typed))) return true;
  const std::wstring name = taken(typed);
  std::size_t length = name.size();
  if (!std::filesystem::path(name).is_absolute()) {
    ComPtr<IShellItem> folder;
    if (SUCCEEDED(dialog.GetFolder(&folder))) {
      length += fileSystemPath(folder.Get()).value_or(L"").size() + 1;
    }
  }
  return length < MAX_PATH;
}

// On the dialog's window: an OK (the button or Enter) with a path the dialog
// cannot take is answered with a warning, and the dialog stays open.
LRESULT CALLBACK guardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR dialog) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK &&
      !typedPathFits(*reinterpret_cast<IFileDialog*>(dialog))) {
    ::MessageBoxW(window, kDialogPathTooLong, wide(form::kAppTitle).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(window, &guardProc, kGuardId);
  return ::DefSubclassProc(window, message, wParam, lParam);
}

// Puts the guard on the dialog's window once that window exists: the dialog
// tells of its first folder before the user can press anything.
class LongNameGuard final : public IFileDialogEvents {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (::IsEqualIID(id, IID_IUnknown) || ::IsEqualIID(id, IID_IFileDialogEvents)) {
      *object = static_cast<IFileDialogEvents*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the stack of showOpen, past the dialog's last call.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog* dialog) override {
    if (guarded_) return S_OK;
    ComPtr<IOleWindow> window;
    HWND hwnd = nullptr;
    if (SUCCEEDED(dialog->QueryInterface(IID_PPV_ARGS(&window))) &&
        SUCCEEDED(window->GetWindow(&hwnd)) && hwnd != nullptr) {
      guarded_ = ::SetWindowSubclass(hwnd, &guardProc, kGuardId,
                                     reinterpret_cast<DWORD_PTR>(dialog)) != FALSE;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*,
                                             FDE_SHAREVIOLATION_RESPONSE*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*,
                                        FDE_OVERWRITE_RESPONSE*) override {
    return E_NOTIMPL;
  }

 private:
  bool guarded_ = false;
};

// The previous choice: its folder opened and its name filled in. A folder
// that is gone leaves the dialog where it would open anyway.
void offerPreviousChoice(IFileDialog& dialog, const std::wstring& fileName) {
  if (fileName.empty()) return;
  const std::filesystem::path previous(fileName);
  ComPtr<IShellItem> folder;
  if (SUCCEEDED(::SHCreateItemFromParsingName(previous.parent_path().c_str(), nullptr,
                                              IID_PPV_ARGS(&folder)))) {
    dialog.SetFolder(folder.Get());
  }
  dialog.SetFileName(previous.filename().c_str());
}

}  // namespace

std::optional<std::wstring> OpenDialog::showOpen(HWND owner) {
  ComPtr<IFileOpenDialog> dialog;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog)))) {
    return std::nullopt;
  }
  // The file and its folder must exist; only files of the file system, which
  // have a path. The item dialog has no read-only box.
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST | FOS_FORCEFILESYSTEM);
  const std::wstring title = wide(form::kDialogTitle);
  dialog->SetTitle(title.c_str());
  const std::wstring filterName = wide(form::kDialogFilterName);
  const std::wstring filterPattern = wide(form::kDialogFilterPattern);
  const COMDLG_FILTERSPEC filter{filterName.c_str(), filterPattern.c_str()};
  dialog->SetFileTypes(1, &filter);
  offerPreviousChoice(*dialog.Get(), fileName_);

  LongNameGuard guard;
  DWORD cookie = 0;
  // wine's item dialog copies the typed name, joined to the folder, into a
  // buffer of MAX_PATH characters and faults on a longer one; Windows' own takes it.
  const bool advised = runsUnderWine() && SUCCEEDED(dialog->Advise(&guard, &cookie));
  // A cancel and a failure of the dialog both fail here; neither changes the choice.
  const HRESULT shown = dialog->Show(owner);
  if (advised) dialog->Unadvise(cookie);
  if (FAILED(shown)) return std::nullopt;

  ComPtr<IShellItem> result;
  if (FAILED(dialog->GetResult(&result))) return std::nullopt;
  const auto path = fileSystemPath(result.Get());
  if (!path || path->empty()) return std::nullopt;
  fileName_ = *path;
  return fileName_;
}

}  // namespace rumitaku::win32
