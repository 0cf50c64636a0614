// The Windows side of the file-system seam, on real files (under wine in CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "renumber/failure.h"
#include "renumber/platform/platform.h"
#include "tests/support/windows_files.h"

namespace rumitaku::platform {
namespace {

using rumitaku::windows_testing::addAttributes;
using rumitaku::windows_testing::HeldOpen;
using rumitaku::windows_testing::JapaneseFolderTest;
using rumitaku::windows_testing::readBytes;
using rumitaku::windows_testing::writeBytes;
namespace fs = std::filesystem;

::testing::AssertionResult failsMentioning(const std::function<void()>& action,
                                           std::initializer_list<std::u16string_view> parts) {
  try {
    action();
  } catch (const RenumberFailure& failure) {
    for (std::u16string_view part : parts) {
      if (failure.description().find(part) == std::u16string::npos) {
        return ::testing::AssertionFailure()
               << ::testing::PrintToString(failure.description()) << " does not mention "
               << ::testing::PrintToString(std::u16string(part));
      }
    }
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no RenumberFailure";
}

bool hasLeftovers(const std::vector<std::wstring>& names) {
  const std::wstring marker(kTempSuffix.begin(), kTempSuffix.end());
  return std::any_of(names.begin(), names.end(), [&](const std::wstring& name) {
    return name.find(marker) != std::wstring::npos;
  });
}

// --- the file-presence test ------------------------------------------------

struct PresenceCase {
  const char* name;
  // Makes what stands at the tested path and returns that path.
  std::function<fs::path(const fs::path& folder)> make;
  bool ordinary;
};

fs::path fileWith(const fs::path& folder, DWORD attributes) {
  const fs::path path = folder / L"台本.snr";
  writeBytes(path, "x");
  if (attributes != 0) addAttributes(path, attributes);
  return path;
}

const PresenceCase kPresenceCases[] = {
    {"PlainFile", [](const fs::path& f) { return fileWith(f, 0); }, true},
    {"ReadOnlyFile", [](const fs::path& f) { return fileWith(f, FILE_ATTRIBUTE_READONLY); }, true},
    {"HiddenFile", [](const fs::path& f) { return fileWith(f, FILE_ATTRIBUTE_HIDDEN); }, false},
    {"SystemFile", [](const fs::path& f) { return fileWith(f, FILE_ATTRIBUTE_SYSTEM); }, false},
    {"Folder",
     [](const fs::path& f) {
       fs::create_directory(f / L"台本.snr");
       return f / L"台本.snr";
     },
     false},
    {"Missing", [](const fs::path& f) { return f / L"無い.snr"; }, false},
    {"MissingFolder", [](const fs::path& f) { return f / L"無いフォルダ" / L"台本.snr"; }, false},
    {"BeneathAFile", [](const fs::path& f) { return fileWith(f, 0) / L"台本.snr"; }, false},
    {"DeviceName", [](const fs::path&) { return fs::path(L"NUL"); }, false},
};

void PrintTo(const PresenceCase& row, std::ostream* out) { *out << row.name; }

class IsOrdinaryFileTest : public JapaneseFolderTest,
                           public ::testing::WithParamInterface<PresenceCase> {};

TEST_P(IsOrdinaryFileTest, AnswersForWhatStandsAtThePath) {
  const fs::path path = GetParam().make(folder());
  EXPECT_EQ(isOrdinaryFile(path), GetParam().ordinary);
}

INSTANTIATE_TEST_SUITE_P(Rows, IsOrdinaryFileTest, ::testing::ValuesIn(kPresenceCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- reading -----------------------------------------------------------------

using ReadWholeFileTest = JapaneseFolderTest;

TEST_F(ReadWholeFileTest, ReturnsEveryByteUntranslated) {
  // Line ends of every kind, NUL, the old end-of-file mark and code page 932 bytes.
  const std::string bytes(
      "a\r\nb\nc\rd\0e\x1a"
      "f\x82\xa0\x93\xfa\xff",
      16);
  const fs::path path = folder() / L"夜の表通り.snr";
  writeBytes(path, bytes);
  EXPECT_EQ(readWholeFile(path), bytes);
}

TEST_F(ReadWholeFileTest, ReadsAFileThatAnotherProgramHasOpenForWriting) {
  const fs::path path = folder() / L"台本.snr";
  writeBytes(path, "abc");
  const HeldOpen editor(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(editor.isOpen());
  EXPECT_EQ(readWholeFile(path), "abc");
}

TEST_F(ReadWholeFileTest, ExclusivelyHeldFileIsPresentButCannotBeRead) {
  const fs::path path = folder() / L"台本.snr";
  writeBytes(path, "abc");
  const HeldOpen locker(path, GENERIC_READ, 0);
  ASSERT_TRUE(locker.isOpen());
  EXPECT_TRUE(isOrdinaryFile(path));
  EXPECT_TRUE(failsMentioning([&] { readWholeFile(path); },
                              {u"開けません", path.u16string(), u"他のプログラム"}));
}

TEST_F(ReadWholeFileTest, MissingFileFailsNamingIt) {
  const fs::path path = folder() / L"無い.snr";
  EXPECT_TRUE(failsMentioning([&] { readWholeFile(path); }, {u"開けません", path.u16string()}));
}

TEST_F(ReadWholeFileTest, HiddenFileIsNoLongerAnOrdinaryFile) {
  const fs::path path = folder() / L"台本.snr";
  writeBytes(path, "abc");
  addAttributes(path, FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(failsMentioning([&] { readWholeFile(path); },
                              {path.u16string(), u"通常のファイルではありません"}));
}

// --- replacing ----------------------------------------------------------------

using ReplaceFileTest = JapaneseFolderTest;

TEST_F(ReplaceFileTest, CreatesTheOutputWithExactlyTheBytes) {
  const fs::path target = folder() / L"夜の表通り_rnm.snr";
  const std::string bytes("\x82\xa0\r\n\n\x1a\0z", 8);
  replaceFileAtomically(target, bytes);
  EXPECT_EQ(readBytes(target), bytes);
  EXPECT_EQ(entries(), std::vector<std::wstring>{L"夜の表通り_rnm.snr"});
}

TEST_F(ReplaceFileTest, ReplacesALongerExistingOutputWhole) {
  const fs::path target = folder() / L"夜の表通り_rnm.snr";
  writeBytes(target, "an older and longer content");
  replaceFileAtomically(target, "new");
  EXPECT_EQ(readBytes(target), "new");
  EXPECT_EQ(entries(), std::vector<std::wstring>{L"夜の表通り_rnm.snr"});
}

TEST_F(ReplaceFileTest, EmptyBytesGiveAnEmptyFile) {
  const fs::path target = folder() / L"空_rnm.snr";
  writeBytes(target, "old");
  replaceFileAtomically(target, "");
  EXPECT_EQ(readBytes(target), "");
}

TEST_F(ReplaceFileTest, RefusesAReadOnlyOutputAndLeavesIt) {
  const fs::path target = folder() / L"台本_rnm.snr";
  writeBytes(target, "old");
  addAttributes(target, FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(failsMentioning([&] { replaceFileAtomically(target, "new"); },
                              {target.u16string(), u"読み取り専用"}));
  EXPECT_EQ(readBytes(target), "old");
  EXPECT_FALSE(hasLeftovers(entries()));
}

TEST_F(ReplaceFileTest, ReportsAnOutputHeldOpenByAnotherProgram) {
  const fs::path target = folder() / L"台本_rnm.snr";
  writeBytes(target, "old");
  {
    const HeldOpen viewer(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(viewer.isOpen());
    EXPECT_TRUE(failsMentioning([&] { replaceFileAtomically(target, "new"); },
                                {target.u16string(), u"他のプログラムが開いている"}));
    EXPECT_FALSE(hasLeftovers(entries()));
  }
  EXPECT_EQ(readBytes(target), "old");
  replaceFileAtomically(target, "new");  // once the other program has let go
  EXPECT_EQ(readBytes(target), "new");
}

TEST_F(ReplaceFileTest, FolderAtTheOutputNameFailsAndStays) {
  const fs::path target = folder() / L"台本_rnm.snr";
  fs::create_directory(target);
  EXPECT_TRUE(failsMentioning([&] { replaceFileAtomically(target, "new"); },
                              {target.u16string(), u"フォルダ"}));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_FALSE(hasLeftovers(entries()));
}

TEST_F(ReplaceFileTest, MissingFolderFailsNamingTheOutput) {
  const fs::path target = folder() / L"無いフォルダ" / L"台本_rnm.snr";
  EXPECT_TRUE(failsMentioning([&] { replaceFileAtomically(target, "new"); },
                              {u"作成できません", target.u16string()}));
}

}  // namespace
}  // namespace rumitaku::platform
