// The system's calls of a run, each made to fail on demand: the table of
// failing calls for this system, which the fault-injection sweep puts in force.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace rumitaku::robust {

// What the Nth call (and, when lasting, every later one) does instead.
enum class Fault { Error, ShortTransfer, Interrupted };

struct Injection {
  int calls = 0;
  int failAt = 0;  // 0: nothing is injected
  bool lasting = false;
  Fault fault = Fault::Error;
  int injected = 0;
  // Where not 0, the error with which a nameless file is refused, as FAT,
  // exFAT, shares and FUSE refuse it: the file system's nature, not a fault,
  // so it is no call of the count. POSIX only.
  int refuseNameless = 0;
  int namelessRefused = 0;
  // Folder syncs failed, or the folder's open for one, with an error that
  // says the folder was not flushed.
  int folderSyncsFailed = 0;
  // The system's code an error sets (errno, GetLastError); 0 for an I/O error.
  // Only the calls that can give it count and fail.
  unsigned long error = 0;

  bool hits() {
    ++calls;
    return failAt != 0 && (calls == failAt || (lasting && calls > failAt));
  }
  // Whether the call, which can give the codes in fitting, meets the error.
  bool meets(std::initializer_list<unsigned long> fitting) const {
    return error == 0 || std::find(fitting.begin(), fitting.end(), error) != fitting.end();
  }
  // For calls that move no bytes: only an error applies to them. Sets the
  // system's error when it fails; a call that cannot give it is not counted.
  bool fails(std::initializer_list<unsigned long> fitting) { return meets(fitting) && fails(); }
  bool fails();  // for calls that can give every code of errorClasses()
};

extern Injection injection;

// The failing table in force, and the real one again.
void useFailingCalls();
void useRealCalls();
// Takes the read lease away where the system has one, so that the read's
// loop, not a lease, meets the broken transfers.
void refuseLeases();
// The broken transfers this system knows: a short one everywhere, an
// interrupted one where calls can be interrupted (only once: a lasting
// interruption would never end).
std::vector<Fault> brokenTransfers(bool lasting);
// The codes the sweep injects, each at every call that can give it (an
// interruption, retried where it may be, only once: a lasting one never ends).
std::vector<unsigned long> errorClasses(bool lasting);

}  // namespace rumitaku::robust
