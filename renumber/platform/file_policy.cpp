#include "renumber/platform/file_policy.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <utility>

#include "renumber/file_problem.h"
#include "renumber/in_blocks.h"
#include "renumber/platform/content_digest.h"
#include "renumber/platform/temporary_name.h"
#include "renumber/scenario_bytes.h"
#include "renumber/side_by_side.h"

namespace rumitaku::platform::policy {
namespace {

// After the read, the path must still name the file that was read: a save that
// renames a new file over it during the read leaves another file there.
bool pathStillNames(const std::filesystem::path& path, const FileState& read) {
  const std::optional<FileState> named = stateAt(path);
  return named && sameIdentity(*named, read);
}

// Sets bytes to size bytes that fill(data) writes, and then to as many as it
// says it wrote: no pass of zeros before the fill where the library can.
template <class Fill>
void overwrite(std::string& bytes, std::size_t size, const Fill& fill) {
#if defined(__cpp_lib_string_resize_and_overwrite)
  bytes.resize_and_overwrite(size, [&fill](char* data, std::size_t) { return fill(data); });
#else
  bytes.resize(size);
  bytes.resize(fill(bytes.data()));
#endif
}

// Reads everything from the start on, straight into a buffer of the size the
// file had and one byte more, which shows its end without a grow. False where
// another program locked a part of the file.
bool readFromTheStart(OpenFile& file, std::uint64_t size, std::string& bytes) {
  bytes.reserve(static_cast<std::size_t>(size) + 1);
  askForLargePages(bytes);
  bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t got = 0;
  while (true) {
    if (got == bytes.size()) bytes.resize(got + std::max<std::size_t>(got, 1 << 16));
    const std::optional<std::size_t> n = file.readSome(bytes.data() + got, bytes.size() - got);
    if (!n) return false;
    if (*n == 0) break;
    got += *n;
  }
  bytes.resize(got);
  return true;
}

// The same in parts side by side, for a file no writer can change meanwhile:
// each page is made present by the read's own copy, on every thread at once
// (201 MB: a median 22 ms, where large pages asked for ahead of one read
// waited up to half a second for the system to compact its memory). A file
// that ended early keeps what came before the gap; one byte looked for past
// the size shows a file that grew.
bool readInParts(OpenFile& file, std::uint64_t size, std::string& bytes) {
  const auto length = static_cast<std::size_t>(size);
  const std::size_t parts = partsFor(length);
  std::vector<std::optional<std::size_t>> got(parts);
  std::exception_ptr failure;
  bool locked = false;
  overwrite(bytes, length + 1, [&](char* data) -> std::size_t {
    try {
      forEachPart(parts, [&](std::size_t k) {
        const std::size_t from = length / parts * k;
        const std::size_t to = k + 1 == parts ? length : length / parts * (k + 1);
        got[k] = file.readAt(data + from, to - from, from);
      });
      locked = std::find(got.begin(), got.end(), std::nullopt) != got.end();
      if (locked) return 0;
      std::size_t whole = 0;  // up to the first part that came short
      for (std::size_t k = 0; k < parts && whole == length / parts * k; ++k) whole += *got[k];
      if (whole < length) return whole;
      const std::optional<std::size_t> beyond = file.readAt(data + length, 1, length);
      locked = !beyond;
      return length + beyond.value_or(0);
    } catch (...) {
      // Nothing may leave the fill but its size.
      failure = std::current_exception();
      return 0;
    }
  });
  if (failure) std::rethrow_exception(failure);
  return !locked;
}

// Reads the file at path once more, from an open of its own so that no cached
// pages of the first stand in for it: true when it is still the file read, in
// the same state, and its bytes give the same digest.
bool readAgainGivesTheSame(const std::filesystem::path& path, const FileState& read,
                           const ContentDigest::Value& digest) {
  const std::unique_ptr<OpenFile> file = openForReading(path, Action::Read, true);
  if (!file) return false;
  if (!sameState(read, file->state())) return false;
  bool whole = true;
  const std::optional<ContentDigest::Value> again =
      digestFromTheEnd(read.size, [&](char* buffer, std::size_t length, std::uint64_t offset) {
        whole = whole && file->readAt(buffer, length, offset) == length;
        return whole;
      });
  return sameState(read, file->state()) && again == digest;
}

// The file as read, held open until the run has made what it makes of it, so
// that a writer is kept out or waits for the run where the system can; where
// nothing vouches for the bytes, their digest for a second read.
class HeldScenario final : public ScenarioHold {
 public:
  HeldScenario(std::unique_ptr<OpenFile> file, const FileState& read, std::filesystem::path path,
               std::optional<ContentDigest::Value> digest)
      : file_(std::move(file)), read_(read), path_(std::move(path)), digest_(digest) {}

  bool stillAsRead() const override {
    // A writer that asked for the file has waited for the run, unless the
    // lease's break time ran out; either way the file is about to change.
    if (file_->writerAsked()) return false;
    const FileState now = file_->state();
    if (!sameState(read_, now) || !pathStillNames(path_, now)) return false;
    return !digest_ || readAgainGivesTheSame(path_, read_, *digest_);
  }

 private:
  std::unique_ptr<OpenFile> file_;
  FileState read_;
  std::filesystem::path path_;
  std::optional<ContentDigest::Value> digest_;
};

// Whether a file's last change on the wall clock lies within the quiet time
// or ahead of now: a server's clock may be ahead of this machine's.
bool changedLately(const FileState& state) {
  const std::int64_t now = wallClockNow();
  const auto quiet = std::chrono::nanoseconds(kQuietTime).count();
  return state.changedAt > now || now - state.changedAt < quiet;
}

// The watch of one read over all its attempts: it gives up once it has
// followed a file for kLongestWatch without seeing it stand still.
class QuietWatch {
 public:
  explicit QuietWatch(std::filesystem::path path) : path_(std::move(path)) {}

  // True once the open file has stood still for the quiet time: at once where
  // it last changed before that; else watched, on the monotonic clock so that
  // a skewed wall clock costs a wait and never a wrong answer. False when it
  // or what the path names changed meanwhile: the caller opens it again.
  bool stoodStill(const OpenFile& file, const FileState& state) {
    if (!changedLately(state)) return true;
    const std::chrono::nanoseconds since = monotonicNow();
    if (!giveUpAt_) giveUpAt_ = since + kLongestWatch;
    while (monotonicNow() - since < kQuietTime) {
      if (monotonicNow() >= *giveUpAt_) {
        throwFinding(Finding::ScenarioBeingWritten, Action::Read, Subject::Scenario, path_);
      }
      pause(kReadPause);
      if (!sameState(state, file.state()) || !pathStillNames(path_, state)) return false;
    }
    return true;
  }

 private:
  std::filesystem::path path_;
  std::optional<std::chrono::nanoseconds> giveUpAt_;
};

// The whole file, or nothing while another program has it open for writing,
// locked or asked for it during the read, or while it does not stand still
// where nothing keeps writers out: the caller tries again. The bytes go into
// a buffer of the run's own; the file stays open for the look before the new
// file is put in place.
std::optional<ScenarioRead> readUnlessBeingWritten(const std::filesystem::path& path,
                                                   QuietWatch& watch) {
  std::unique_ptr<OpenFile> file = openForReading(path, Action::Open, false);
  if (!file || !file->keepWritersOut()) return std::nullopt;
  const FileState before = file->state();
  if (!before.ordinary || file->madeUpOnRead()) {
    throwFinding(Finding::ScenarioNotOrdinary, Action::Read, Subject::Scenario, path);
  }
  // Refused before any of it is read (the bytes are checked for the same).
  if (before.size > kLargestScenario) {
    throwFinding(Finding::ScenarioTooLarge, Action::Read, Subject::Scenario, path);
  }
  const bool vouched = file->writersKeptOut();
  if (!vouched && !watch.stoodStill(*file, before)) return std::nullopt;
  std::string bytes;
  const bool whole = vouched ? readInParts(*file, before.size, bytes)
                             : readFromTheStart(*file, before.size, bytes);
  if (!whole || file->writerAsked()) return std::nullopt;
  const FileState after = file->state();
  if (bytes.size() != before.size || !sameState(before, after) || !pathStillNames(path, after)) {
    throwFinding(Finding::ScenarioChangedWhileRead, Action::Read, Subject::Scenario, path);
  }
  std::optional<ContentDigest::Value> digest;
  if (!vouched) {
    ContentDigest read;
    read.add(bytes);
    digest = read.value();
  }
  return ScenarioRead{
      .bytes = ScenarioBytes(std::move(bytes)),
      .hold = std::make_unique<const HeldScenario>(std::move(file), after, path, digest)};
}

// At most 1 MiB a call: a whole new file of 200 MB in one call took a median
// 0.59 s of runs where calls of 1 MiB took 0.22 s (Linux 7.3, ext4, each run
// right after other programs had let go of as much memory).
void writeAll(std::string_view bytes, const WriteSome& write) {
  constexpr std::size_t kAtMost = std::size_t{1} << 20;
  while (!bytes.empty()) {
    bytes.remove_prefix(write(bytes.data(), std::min(bytes.size(), kAtMost)));
  }
}

// The leftovers each folder held when it was listed, by the stem of the
// output they were for, until that output is written or the listing is old.
// A leftover made after the listing waits for a later process (or listing).
class LeftoverListings {
 public:
  std::vector<NativeName> takeFor(const std::filesystem::path& folder, const NativeName& stem) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    Listing& listing = listings_[folder.native()];
    if (listing.made == std::chrono::steady_clock::time_point{} ||
        now - listing.made >= kListingKept) {
      listing.made = now;
      listing.byStem.clear();
      for (NativeName& name : temporaryNamesIn(folder)) {
        NativeName own = stemOfTemporaryName<NativeName::value_type>(name);
        listing.byStem.emplace(std::move(own), std::move(name));
      }
    }
    std::vector<NativeName> names;
    const auto [first, last] = listing.byStem.equal_range(stem);
    for (auto at = first; at != last; ++at) names.push_back(at->second);
    listing.byStem.erase(first, last);
    return names;
  }

 private:
  struct Listing {
    std::chrono::steady_clock::time_point made;
    std::multimap<NativeName, NativeName> byStem;
  };
  std::mutex mutex_;
  std::map<NativeName, Listing> listings_;
};

}  // namespace

void removeLeftoversFor(const std::filesystem::path& target) {
  static LeftoverListings listings;
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const NativeName stem = temporaryNameStem<NativeName::value_type>(target.filename().native());
  for (const NativeName& name : listings.takeFor(folder, stem)) removeIfLeftOver(folder / name);
}

void failCall(Action action, Subject subject, const std::filesystem::path& path, Cause cause,
              SystemCode code) {
  throw FileError({.action = action,
                   .subject = subject,
                   .path = path,
                   .finding = Finding::None,
                   .cause = cause,
                   .code = code,
                   .other = {}});
}

bool sameIdentity(const FileState& a, const FileState& b) {
  return a.volume == b.volume && a.index == b.index;
}

bool sameState(const FileState& before, const FileState& after) {
  return sameIdentity(before, after) && before.size == after.size && before.times == after.times;
}

ScenarioRead readWholeFile(const std::filesystem::path& path) {
  QuietWatch watch(path);
  for (int attempt = 1;; ++attempt) {
    if (std::optional<ScenarioRead> read = readUnlessBeingWritten(path, watch)) {
      return *std::move(read);
    }
    if (attempt == kReadAttempts) {
      throwFinding(Finding::ScenarioBeingWritten, Action::Read, Subject::Scenario, path);
    }
    pause(kReadPause);
  }
}

void writePieces(std::span<const std::string_view> pieces, const WriteSome& write) {
  forEachBlock(pieces, [&write](std::string_view block) { writeAll(block, write); });
}

}  // namespace rumitaku::platform::policy
