/*
 * Reads file lists from the shell and answers OLE's drag calls with a copy or a refusal.
 * droppedPaths takes the paths out of an HDROP; draggedScenarios gets that handle from a data
 * object and keeps what form::droppableScenarios lets through. DragEnter remembers its answer in
 * holdsScenario_ for the DragOver calls that follow, while Drop reads the data afresh before it
 * calls choose_.
 */
#include "window/win32/file_drop.h"

#include "window/form/handed_files.h"

namespace rumitaku::win32 {

std::vector<std::filesystem::path> droppedPaths(HDROP drop) {
  std::vector<std::filesystem::path> paths;
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The length comes without the terminating null, so a 5-character path gets room for 6 and is
    // then cut to the count copied.
    std::wstring path(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    if (!path.empty()) paths.emplace_back(path);
  }
  return paths;
}

std::vector<std::filesystem::path> draggedScenarios(IDataObject* data) {
  if (data == nullptr) return {};
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return {};
  std::vector<std::filesystem::path> scenarios;
  if (auto* drop = static_cast<HDROP>(::GlobalLock(medium.hGlobal))) {
    // The paths are copied out while the memory is locked, so they outlive the medium released
    // below.
    scenarios = form::droppableScenarios(droppedPaths(drop));
    ::GlobalUnlock(medium.hGlobal);
  }
  ::ReleaseStgMedium(&medium);
  return scenarios;
}

HRESULT FileDropTarget::QueryInterface(REFIID id, void** object) {
  if (object == nullptr) return E_POINTER;
  if (::IsEqualIID(id, IID_IUnknown) || ::IsEqualIID(id, IID_IDropTarget)) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG FileDropTarget::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }

ULONG FileDropTarget::Release() {
  const LONG left = ::InterlockedDecrement(&references_);
  // The count starts at 1 for the creator, whose own Release may therefore be the last.
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT FileDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  holdsScenario_ = takes_() && !draggedScenarios(data).empty();
  *effect = holdsScenario_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT FileDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect = holdsScenario_ && takes_() ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT FileDropTarget::DragLeave() {
  holdsScenario_ = false;
  return S_OK;
}

HRESULT FileDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  const auto scenarios = takes_() ? draggedScenarios(data) : std::vector<std::filesystem::path>{};
  // A drop ends the drag without a DragLeave, so the flag is cleared here too.
  holdsScenario_ = false;
  *effect = scenarios.empty() ? DROPEFFECT_NONE : DROPEFFECT_COPY;
  if (!scenarios.empty()) choose_(scenarios);
  return S_OK;
}

}  // namespace rumitaku::win32
