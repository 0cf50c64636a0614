/*
 * Reads file paths out of shell drops and tells OLE whether a drag over the window would be taken.
 * DragEnter searches the data object and keeps the result in scenario_, DragOver answers from it,
 * and DragLeave or Drop clears it. Drop hands the path it finds to choose_.
 */
#include "window/win32/file_drop.h"

#include "window/form/handed_files.h"

namespace rumitaku::win32 {

std::vector<std::filesystem::path> droppedPaths(HDROP drop) {
  std::vector<std::filesystem::path> paths;
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The length returned leaves out the terminating null: for a 10-character path the buffer gets
    // 11 and is cut back to 10.
    std::wstring path(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    if (!path.empty()) paths.emplace_back(path);
  }
  return paths;
}

std::optional<std::filesystem::path> draggedScenario(IDataObject* data) {
  if (data == nullptr) return std::nullopt;
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return std::nullopt;
  std::optional<std::filesystem::path> scenario;
  if (auto* drop = static_cast<HDROP>(::GlobalLock(medium.hGlobal))) {
    scenario = form::firstDroppableScenario(droppedPaths(drop));
    ::GlobalUnlock(medium.hGlobal);
  }
  ::ReleaseStgMedium(&medium);
  return scenario;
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
  // The count starts at 1 for the creator, so the object lasts until the creator and OLE have both
  // released it.
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT FileDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  scenario_ = takes_() ? draggedScenario(data) : std::nullopt;
  *effect = scenario_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

// takes_ is asked again on each call because its answer can change during a drag; the data object
// is not read again.
HRESULT FileDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect = scenario_ && takes_() ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT FileDropTarget::DragLeave() {
  scenario_.reset();
  return S_OK;
}

HRESULT FileDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  // Searches the dropped data itself instead of relying on scenario_.
  const auto scenario = takes_() ? draggedScenario(data) : std::nullopt;
  scenario_.reset();
  *effect = scenario ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  if (scenario) choose_(*scenario);
  return S_OK;
}

}  // namespace rumitaku::win32
