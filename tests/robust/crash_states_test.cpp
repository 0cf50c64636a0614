// A power loss at every point of a run, in the manner of the crash-consistency
// checkers: the run's calls are recorded, a model of the file system replays
// each prefix of them, and every folder a power loss could leave there is
// built. The output's name holds the earlier output or the whole new file,
// never an empty or partial one, and the scenario keeps its bytes.
//
// Two models. The reference keeps only what was flushed: a file's data as of
// its last fsync, the folder's names as of the folder's last fsync. The other
// has no ordering: any of the name changes since the folder's flush may have
// reached the disk without the others, and any file may hold its flushed data,
// all of its written data, or a part between.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "renumber/run.h"
#include "tests/robust/call_recorder.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;

enum class Ordering { OnlyFlushed, None };

// A folder as a power loss leaves it: each name and the bytes it holds.
using Folder = std::map<std::string, std::string>;

using Names = std::map<std::string, std::size_t>;  // name → file

struct File {
  std::string flushed;
  std::string written;
};

// A change of the folder's names not yet flushed with the folder.
struct NameChange {
  Op op;
  std::size_t file = 0;  // of a Create or Link
  std::string name;
  std::string to;
};

void applyChange(const NameChange& change, Names& names) {
  if (change.op == Op::Unlink) {
    names.erase(change.name);
  } else if (change.op == Op::Rename) {
    const auto from = names.find(change.name);
    if (from == names.end()) return;  // its name never reached the disk
    const std::size_t file = from->second;
    names.erase(from);
    names[change.to] = file;
  } else {
    names.emplace(change.to, change.file);
  }
}

// What a file may hold after a power loss: its flushed bytes, all it was
// given, or a part between.
std::set<std::string> possibleContents(const File& file, Ordering ordering) {
  std::set<std::string> contents{file.flushed};
  if (ordering == Ordering::OnlyFlushed) return contents;
  contents.insert(file.written);
  if (file.written.size() > file.flushed.size() + 1 && file.written.starts_with(file.flushed)) {
    contents.insert(file.written.substr(0, (file.flushed.size() + file.written.size()) / 2));
  }
  return contents;
}

class FileSystem {
 public:
  // Every file of folder as it stands, flushed.
  explicit FileSystem(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string bytes = test::readBytes(entry.path());
      names_[entry.path().filename().native()] = files_.size();
      files_.push_back({bytes, bytes});
    }
    flushedNames_ = names_;
  }

  void replay(const Step& step) {
    switch (step.op) {
      case Op::Create:
        open_[step.fd] = newFile();
        change({.op = Op::Create, .file = open_[step.fd], .name = {}, .to = step.name});
        return;
      case Op::CreateNameless:
        open_[step.fd] = newFile();
        return;
      case Op::OpenExisting:
        open_[step.fd] = names_.at(step.name);
        return;
      case Op::OpenFolder:
        open_[step.fd] = kTheFolder;
        return;
      case Op::Write:
        files_[open_.at(step.fd)].written += step.bytes;
        return;
      case Op::Sync:
        sync(open_.at(step.fd));
        return;
      case Op::Close:
        open_.erase(step.fd);
        return;
      case Op::Rename:
      case Op::Unlink:
        change({.op = step.op, .file = 0, .name = step.name, .to = step.to});
        return;
      case Op::Link:
        change({.op = Op::Link, .file = open_.at(step.fd), .name = {}, .to = step.to});
        return;
    }
  }

  // The folder as the running system shows it.
  Folder shown() const {
    Folder folder;
    for (const auto& [name, file] : names_) folder[name] = files_[file].written;
    return folder;
  }

  // Every folder a power loss now could leave.
  std::set<Folder> crashStates(Ordering ordering) const {
    std::set<Folder> states;
    const std::size_t subsets = ordering == Ordering::None ? std::size_t{1} << pending_.size() : 1;
    for (std::size_t subset = 0; subset < subsets; ++subset) {
      Names names = flushedNames_;
      for (std::size_t k = 0; k < pending_.size(); ++k) {
        if ((subset >> k) & 1) applyChange(pending_[k], names);
      }
      addEveryContent(names, names.begin(), Folder{}, ordering, states);
    }
    return states;
  }

 private:
  static constexpr std::size_t kTheFolder = static_cast<std::size_t>(-1);

  std::size_t newFile() {
    files_.push_back({});
    return files_.size() - 1;
  }
  void change(NameChange change) {
    applyChange(change, names_);
    pending_.push_back(std::move(change));
  }
  void sync(std::size_t file) {
    if (file == kTheFolder) {
      flushedNames_ = names_;
      pending_.clear();
    } else {
      files_[file].flushed = files_[file].written;
    }
  }
  // Each name from at on with each of its file's possible contents.
  void addEveryContent(const Names& names, Names::const_iterator at, const Folder& partial,
                       Ordering ordering, std::set<Folder>& states) const {
    if (at == names.end()) {
      states.insert(partial);
      return;
    }
    for (const std::string& content : possibleContents(files_[at->second], ordering)) {
      Folder next = partial;
      next[at->first] = content;
      addEveryContent(names, std::next(at), next, ordering, states);
    }
  }

  std::vector<File> files_;
  Names names_;
  Names flushedNames_;
  std::vector<NameChange> pending_;
  std::map<int, std::size_t> open_;
};

std::string described(const Step& step) {
  static const std::map<Op, const char*> kNames{
      {Op::Create, "create"},     {Op::CreateNameless, "create nameless"},
      {Op::OpenExisting, "open"}, {Op::OpenFolder, "open folder"},
      {Op::Write, "write"},       {Op::Sync, "fsync"},
      {Op::Close, "close"},       {Op::Rename, "rename"},
      {Op::Unlink, "unlink"},     {Op::Link, "link"}};
  return std::string(kNames.at(step.op)) + " fd " + std::to_string(step.fd) + " " + step.name +
         (step.to.empty() ? "" : " -> " + step.to) +
         (step.bytes.empty() ? "" : " (" + std::to_string(step.bytes.size()) + " bytes)");
}

constexpr std::string_view kScenario = "a.snr";
constexpr std::string_view kOutput = "a_rnm.snr";
constexpr std::string_view kOldOutput = "an output of an earlier run\r\n";

// What every state must show.
struct Sound {
  std::string scenario;
  std::optional<std::string> earlier;  // the output before the run, if any
  std::string fresh;                   // the new file, whole
};

// What is wrong with a folder, or nothing.
std::optional<std::string> faultOf(const Folder& folder, const Sound& sound) {
  const auto scenario = folder.find(std::string(kScenario));
  if (scenario == folder.end() || scenario->second != sound.scenario) return "scenario changed";
  const auto output = folder.find(std::string(kOutput));
  if (output == folder.end()) {
    if (sound.earlier) return "earlier output lost";
    return std::nullopt;
  }
  if (output->second == sound.fresh || output->second == sound.earlier) return std::nullopt;
  return "output holds " + std::to_string(output->second.size()) + " bytes, neither the earlier (" +
         std::to_string(sound.earlier ? sound.earlier->size() : 0) + ") nor the new (" +
         std::to_string(sound.fresh.size()) + ")";
}

// The first step after which a power loss could leave a faulty folder, and
// what is wrong there; or, where none could, whether every folder after the
// last step holds the whole new file (the run told success).
struct Verdict {
  std::optional<std::string> fault;
  bool durableAtTheEnd = false;
};

Verdict judge(const fs::path& before, const std::vector<Step>& steps, const Sound& sound,
              Ordering ordering) {
  FileSystem disk(before);
  for (std::size_t k = 0; k <= steps.size(); ++k) {
    if (k > 0) disk.replay(steps[k - 1]);
    for (const Folder& state : disk.crashStates(ordering)) {
      if (const std::optional<std::string> fault = faultOf(state, sound)) {
        return {"after step " + std::to_string(k) + " (" +
                    (k > 0 ? described(steps[k - 1]) : "none") + "): " + *fault,
                false};
      }
    }
  }
  bool durable = true;
  for (const Folder& state : disk.crashStates(ordering)) {
    const auto output = state.find(std::string(kOutput));
    durable = durable && output != state.end() && output->second == sound.fresh;
  }
  return {std::nullopt, durable};
}

struct Way {
  const char* name;
  bool refuseNameless;
  bool earlierOutput;
};
void PrintTo(const Way& row, std::ostream* out) { *out << row.name; }

// One recorded run, the folder before it, and what it must keep.
class CrashStates : public ::testing::TestWithParam<Way> {
 protected:
  void SetUp() override {
    writeBytes(folder / kScenario, generatedScenario(3, 300, 100));
    if (GetParam().earlierOutput) writeBytes(folder / kOutput, kOldOutput);
    fs::copy(folder.path(), before.path(), fs::copy_options::recursive);
    RecordingNotifier notifier;
    startRecording(folder.path(), GetParam().refuseNameless);
    const RunOutcome outcome =
        runRenumber({.startNumberText = u"1", .scenarioPath = folder / kScenario}, notifier);
    steps = stopRecording();
    ASSERT_EQ(outcome, RunOutcome::Succeeded);
    sound = {
        .scenario = test::readBytes(folder / kScenario),
        .earlier = GetParam().earlierOutput ? std::optional<std::string>(kOldOutput) : std::nullopt,
        .fresh = test::readBytes(folder / kOutput)};
    ASSERT_EQ(sound.scenario, test::readBytes(before / kScenario));
  }
  void TearDown() override { stopRecording(); }

  // The recorded run less its flushes of the new file's data, or less its folder's flush.
  std::vector<Step> withoutTheDataFlush() const { return without(false); }
  std::vector<Step> withoutTheFolderFlush() const { return without(true); }

  TempFolder folder;
  TempFolder before;
  std::vector<Step> steps;
  Sound sound;

 private:
  std::vector<Step> without(bool folderFlush) const {
    std::set<int> folderDescriptors;
    std::vector<Step> kept;
    for (const Step& step : steps) {
      if (step.op == Op::OpenFolder) folderDescriptors.insert(step.fd);
      if (step.op == Op::Close) folderDescriptors.erase(step.fd);
      const bool ofFolder = folderDescriptors.contains(step.fd);
      if (step.op == Op::Sync && ofFolder == folderFlush) continue;
      kept.push_back(step);
    }
    return kept;
  }
};

// The model follows the system: replayed whole, it shows the folder as it is.
TEST_P(CrashStates, ReplayedWholeShowTheFolderAsTheRunLeftIt) {
  FileSystem disk(before.path());
  for (const Step& step : steps) disk.replay(step);
  Folder real;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
    real[entry.path().filename().native()] = test::readBytes(entry.path());
  }
  EXPECT_EQ(disk.shown(), real);
  EXPECT_NE(sound.fresh, sound.earlier);
  EXPECT_FALSE(sound.fresh.empty());
}

TEST_P(CrashStates, EveryPrefixLeavesTheEarlierOutputOrTheWholeNewOne) {
  for (const Ordering ordering : {Ordering::OnlyFlushed, Ordering::None}) {
    SCOPED_TRACE(ordering == Ordering::None ? "without ordering" : "only what was flushed");
    const Verdict verdict = judge(before.path(), steps, sound, ordering);
    EXPECT_EQ(verdict.fault, std::nullopt);
    EXPECT_TRUE(verdict.durableAtTheEnd);  // success was told: no power loss takes it back
  }
}

// The check itself: the same run, its data's flush left out, is caught, in
// both models; its folder's flush left out, success is not yet durable.
TEST_P(CrashStates, ARunWithoutItsDataFlushIsCaught) {
  const std::vector<Step> unflushed = withoutTheDataFlush();
  ASSERT_LT(unflushed.size(), steps.size());
  for (const Ordering ordering : {Ordering::OnlyFlushed, Ordering::None}) {
    EXPECT_NE(judge(before.path(), unflushed, sound, ordering).fault, std::nullopt);
  }
}

TEST_P(CrashStates, ARunWithoutItsFolderFlushIsNotDurableAtTheEnd) {
  const std::vector<Step> unflushed = withoutTheFolderFlush();
  ASSERT_LT(unflushed.size(), steps.size());
  for (const Ordering ordering : {Ordering::OnlyFlushed, Ordering::None}) {
    const Verdict verdict = judge(before.path(), unflushed, sound, ordering);
    EXPECT_EQ(verdict.fault, std::nullopt);
    EXPECT_FALSE(verdict.durableAtTheEnd);
  }
}

INSTANTIATE_TEST_SUITE_P(, CrashStates,
                         ::testing::Values(Way{"NamelessOverEarlierOutput", false, true},
                                           Way{"NamelessNoEarlierOutput", false, false},
                                           Way{"NamedOverEarlierOutput", true, true},
                                           Way{"NamedNoEarlierOutput", true, false}),
                         RowName());

}  // namespace
}  // namespace rumitaku::robust
