// Files dragged onto the window: the shell's HDROP list, and the OLE drop
// target that shows the copy cursor only for a scenario and the forbidden one
// for everything else.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <ole2.h>
#include <shellapi.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace rumitaku::win32 {

// Every path of a drop, each as long as DragQueryFileW says it is.
std::vector<std::filesystem::path> droppedPaths(HDROP drop);

// The droppable scenarios a dragged data object holds, in order.
std::vector<std::filesystem::path> draggedScenarios(IDataObject* data);

class FileDropTarget final : public IDropTarget {
 public:
  using Choose = std::function<void(const std::vector<std::filesystem::path>&)>;
  // takes says whether the window takes a drop now; when not, every drag is refused.
  FileDropTarget(Choose choose, std::function<bool()> takes)
      : choose_(std::move(choose)), takes_(std::move(takes)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at,
                                      DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;

 private:
  ~FileDropTarget() = default;  // through Release only

  Choose choose_;
  std::function<bool()> takes_;
  // Whether the drag in progress holds a scenario, found once when it enters.
  bool holdsScenario_ = false;
  LONG references_ = 1;
};

}  // namespace rumitaku::win32
