// The thread's single-threaded COM apartment with OLE, for the window's whole
// life: the file dialog and drag and drop both need it. Made once, by whoever
// runs the window (wWinMain, the tests' main).
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

namespace rumitaku::win32 {

class OleApartment {
 public:
  OleApartment() : ready_(SUCCEEDED(::OleInitialize(nullptr))) {}
  ~OleApartment() {
    if (ready_) ::OleUninitialize();
  }
  OleApartment(const OleApartment&) = delete;
  OleApartment& operator=(const OleApartment&) = delete;

 private:
  bool ready_;
};

}  // namespace rumitaku::win32
