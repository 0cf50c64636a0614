// The words of every file problem, checked once here: the tests elsewhere
// assert on the problem's kind, and this table on what the user reads for it.
#include <gtest/gtest.h>

#include <string>

#include "renumber/file_problem.h"
#include "renumber/messages.h"
#include "renumber/platform/platform.h"
#include "tests/support/row_name.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#endif

namespace rumitaku {
namespace {

using test::RowName;

// One cause and the reason the user reads for it. Action, subject and path stay fixed in the test
// below, so a failing row points at the reason's words alone.
struct CauseCase {
  const char* name;
  Cause cause;
  // A view of a string literal, which lives as long as the program, so gtest may copy the row
  // without the text going stale.
  std::u16string_view reason;
};
void PrintTo(const CauseCase& row, std::ostream* out) { *out << row.name; }

class CauseWords : public ::testing::TestWithParam<CauseCase> {};

// The reason stands in brackets after what failed and on which path.
TEST_P(CauseWords, NameTheReasonAfterTheCallAndThePath) {
  // Designated initializers have to follow the order in which FileProblem declares its members, so
  // reordering them there stops this from compiling. No finding is set, which leaves the sentence
  // to be built from action, subject, path and cause. The code 5 goes to every row, yet only the
  // row for Other expects to see it: a cause with words of its own hides the number.
  const FileProblem problem{.action = Action::Write,
                            .subject = Subject::NewFile,
                            .path = "a_rnm.snr",
                            .cause = GetParam().cause,
                            .code = {.value = 5, .windows = false}};
  // For Denied this comes to 新しいファイルに書き込めません「a_rnm.snr」（アクセスが許可されていません）, with full-width brackets
  // and no full stop after them. The view is turned into a string first because a literal and a
  // view cannot be joined with +.
  EXPECT_EQ(describe(problem), u"新しいファイルに書き込めません「a_rnm.snr」（" +
                                   std::u16string(GetParam().reason) + u"）");
}

// Closed has no row, since its words depend on the stream and are checked under Reasons.
// OutOfMemory and SystemOutOfMemory are kept apart on purpose of their words: the first points to
// the size of the scenario, the second to the system's memory. Nothing here walks the enum, so a
// new cause needs its row added by hand.
INSTANTIATE_TEST_SUITE_P(
    , CauseWords,
    ::testing::Values(
        CauseCase{"Absent", Cause::Absent, u"ファイルまたはフォルダーが見つかりません"},
        CauseCase{"NotAFolder", Cause::NotAFolder, u"パスの途中がフォルダーではありません"},
        CauseCase{"Denied", Cause::Denied, u"アクセスが許可されていません"},
        CauseCase{"FolderOfThatName", Cause::FolderOfThatName, u"同じ名前のフォルダーがあります"},
        CauseCase{"NoSpace", Cause::NoSpace, u"ディスクの空き容量が足りません"},
        CauseCase{"QuotaReached", Cause::QuotaReached, u"ディスクの使用量の上限に達しました"},
        CauseCase{"ReadOnlyPlace", Cause::ReadOnlyPlace, u"読み取り専用の場所です"},
        CauseCase{"PathTooLong", Cause::PathTooLong, u"パスが長すぎます"},
        CauseCase{"NameTooLong", Cause::NameTooLong, u"ファイル名が長すぎます"},
        CauseCase{"TooManyLinks", Cause::TooManyLinks, u"シンボリックリンクが多すぎます"},
        CauseCase{"IoError", Cause::IoError, u"入出力エラーが発生しました"},
        CauseCase{"FileTooLarge", Cause::FileTooLarge,
                  u"ファイルの大きさが、この環境で許される上限を超えます"},
        CauseCase{"TooManyOpenFiles", Cause::TooManyOpenFiles, u"開いているファイルが多すぎます"},
        CauseCase{"InUse", Cause::InUse, u"他のプログラムがファイルを使用中です"},
        CauseCase{"WriteProtected", Cause::WriteProtected, u"ディスクが書き込み禁止になっています"},
        CauseCase{"DriveNotReady", Cause::DriveNotReady, u"ドライブの準備ができていません"},
        CauseCase{"NoDrive", Cause::NoDrive, u"ドライブが見つかりません"},
        CauseCase{"BadName", Cause::BadName, u"ファイル名またはフォルダー名が正しくありません"},
        CauseCase{"NetworkUnreachable", Cause::NetworkUnreachable,
                  u"ネットワーク上の場所に接続できません"},
        CauseCase{"OutOfMemory", Cause::OutOfMemory,
                  u"メモリが足りません。シナリオファイルが大きすぎる可能性があります。"},
        CauseCase{"Interrupted", Cause::Interrupted, u"処理がシグナルで中断されました"},
        CauseCase{"SystemOutOfMemory", Cause::SystemOutOfMemory, u"システムのメモリが足りません"},
        CauseCase{"TooLargeForSystem", Cause::TooLargeForSystem,
                  u"ファイルが大きすぎて、この環境では扱えません"},
        CauseCase{"StaleHandle", Cause::StaleHandle,
                  u"ネットワーク上のファイルが、開いている間に使えなくなりました"},
        CauseCase{"DeviceGone", Cause::DeviceGone, u"デバイスが見つかりません"},
        CauseCase{"TimedOut", Cause::TimedOut, u"応答がないまま時間切れになりました"},
        CauseCase{"Busy", Cause::Busy, u"デバイスまたはファイルが使用中です"},
        CauseCase{"OtherGivesTheCode", Cause::Other, u"システムエラー 5"}),
    RowName());

TEST(Reasons, OtherOnWindowsGivesWindowsCode) {
  // The windows flag, not the number, picks the wording: with it set 1392 reads "Windows のエラー
  // 1392", while the 5 of the table above, with it clear, reads "システムエラー 5".
  EXPECT_EQ(reasonFor(Cause::Other, {.value = 1392, .windows = true}, Subject::Scenario),
            u"Windows のエラー 1392");
}

// The same cause and the same empty code give different words here, so the subject handed to
// reasonFor must be the stream that failed. No number is expected in either text.
TEST(Reasons, ClosedNamesTheStream) {
  EXPECT_EQ(reasonFor(Cause::Closed, {}, Subject::StandardInput), u"標準入力が閉じています");
  EXPECT_EQ(reasonFor(Cause::Closed, {}, Subject::StandardOutput), u"標準出力が閉じています");
}

// The counterpart of CauseCase: the cause is held at Absent while action and subject vary.
struct CallCase {
  const char* name;
  Action action;
  Subject subject;
  // Only the words before the path; the test adds the path and the reason itself.
  std::u16string_view text;
};
void PrintTo(const CallCase& row, std::ostream* out) { *out << row.name; }

class CallWords : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallWords, SayWhatFailedOnWhichFile) {
  // The code is left out because Absent has words of its own and would not show a number.
  const FileProblem problem{.action = GetParam().action,
                            .subject = GetParam().subject,
                            .path = "a.snr",
                            .cause = Cause::Absent};
  EXPECT_EQ(describe(problem), std::u16string(GetParam().text) +
                                   u"「a.snr」（ファイルまたはフォルダーが見つかりません）");
}

// Only pairs that make sense together are listed: Check, Open and Read for the scenario, Create,
// Write, Flush and Close for the new file. Write and Flush need separate words, the latter naming
// the disk. List and the two standard streams are not here, because their sentences do not fit the
// pattern of words, path and bracketed reason that the test puts together.
INSTANTIATE_TEST_SUITE_P(
    , CallWords,
    ::testing::Values(CallCase{"CheckScenario", Action::Check, Subject::Scenario,
                               u"シナリオファイルの有無を確かめられません"},
                      CallCase{"OpenScenario", Action::Open, Subject::Scenario,
                               u"シナリオファイルを開けません"},
                      CallCase{"ReadScenario", Action::Read, Subject::Scenario,
                               u"シナリオファイルを読み込めません"},
                      CallCase{"CreateNewFile", Action::Create, Subject::NewFile,
                               u"新しいファイルを作成できません"},
                      CallCase{"WriteNewFile", Action::Write, Subject::NewFile,
                               u"新しいファイルに書き込めません"},
                      CallCase{"FlushNewFile", Action::Flush, Subject::NewFile,
                               u"新しいファイルをディスクに書き込めません"},
                      CallCase{"CloseNewFile", Action::Close, Subject::NewFile,
                               u"新しいファイルを閉じられません"}),
    RowName());

// A folder's listing and the console's streams have sentences of their own,
// the cause in brackets.
struct SentenceCase {
  const char* name;
  // Held whole, since action, subject, path, cause and code can each differ from row to row; the
  // test hands it to describe as it stands.
  FileProblem problem;
  // The complete sentence, its closing 。 included.
  std::u16string_view text;
};
void PrintTo(const SentenceCase& row, std::ostream* out) { *out << row.name; }

class SentenceWords : public ::testing::TestWithParam<SentenceCase> {};

// Nothing is put together here, so a change to a shared reason, such as the one for Denied, has to
// be made both in these rows and in the table of causes.
TEST_P(SentenceWords, CarryTheCause) { EXPECT_EQ(describe(GetParam().problem), GetParam().text); }

// The Japanese folder name is given as UTF-16, because a path made from a narrow literal would be
// read in the platform's own narrow encoding. Setting only the value 117 and expecting "システムエラー
// 117" also checks that the windows flag is false when left out. The path "-" of the streams must
// not turn up in their sentences. The reason for OutOfMemory ends in a full stop of its own, hence
// the 。）。 at the end of that row.
INSTANTIATE_TEST_SUITE_P(
    , SentenceWords,
    ::testing::Values(
        SentenceCase{
            "FolderDenied",
            {.action = Action::List,
             .subject = Subject::Folder,
             .path = std::filesystem::path(u"シナリオ"),
             .cause = Cause::Denied},
            u"フォルダー「シナリオ」の中を読み取れません（アクセスが許可されていません）。"},
        SentenceCase{"FolderIoErrorByCode",
                     {.action = Action::List,
                      .subject = Subject::Folder,
                      .path = "d",
                      .cause = Cause::Other,
                      .code = {.value = 117}},
                     u"フォルダー「d」の中を読み取れません（システムエラー 117）。"},
        SentenceCase{"StandardInputClosed",
                     {.action = Action::Read,
                      .subject = Subject::StandardInput,
                      .path = "-",
                      .cause = Cause::Closed},
                     u"標準入力を読み込めませんでした（標準入力が閉じています）。"},
        SentenceCase{"StandardInputOutOfMemory",
                     {.action = Action::Read,
                      .subject = Subject::StandardInput,
                      .path = "-",
                      .cause = Cause::OutOfMemory},
                     u"標準入力を読み込めませんでした（メモリが足りません。シナリオファイルが"
                     u"大きすぎる可能性があります。）。"},
        SentenceCase{"StandardOutputFull",
                     {.action = Action::Write,
                      .subject = Subject::StandardOutput,
                      .path = "-",
                      .cause = Cause::NoSpace},
                     u"結果を標準出力に書き出せませんでした（ディスクの空き容量が足りません）。"},
        SentenceCase{"StandardOutputClosed",
                     {.action = Action::Write,
                      .subject = Subject::StandardOutput,
                      .path = "-",
                      .cause = Cause::Closed},
                     u"結果を標準出力に書き出せませんでした（標準出力が閉じています）。"}),
    RowName());

// A finding brings its whole sentence with it, so a row needs no cause or code.
struct FindingCase {
  const char* name;
  Finding finding;
  std::u16string_view text;
};
void PrintTo(const FindingCase& row, std::ostream* out) { *out << row.name; }

class FindingWords : public ::testing::TestWithParam<FindingCase> {};

TEST_P(FindingWords, AreTheFindingsOwnText) {
  // Action and subject stay at Read and Scenario even for rows about the new file, and the texts
  // expected still speak of the new file: the finding alone picks the sentence. The other path is
  // set for all rows, though only OutputIsTheScenario names it, and ScenarioTooLarge names no path
  // at all.
  const FileProblem problem{.action = Action::Read,
                            .subject = Subject::Scenario,
                            .path = "a_rnm.snr",
                            .finding = GetParam().finding,
                            .other = "a.snr"};
  EXPECT_EQ(describe(problem), GetParam().text);
}

// Line breaks inside a text are \r\n and are compared exactly. Neighbouring literals are joined by
// the compiler, so where a row is split in the source adds nothing to the text.
// OutputNotReplaceable has to leave open which of two reasons holds, where OutputInUse and
// OutputReadOnly each state one. OutputNotDurable is missing because its sentence carries a cause
// as well; it has its own test below.
INSTANTIATE_TEST_SUITE_P(
    , FindingWords,
    ::testing::Values(
        FindingCase{
            "ScenarioNotOrdinary", Finding::ScenarioNotOrdinary,
            u"シナリオファイル「a_rnm.snr」は通常のファイルではありません。\r\n"
            u"名前付きパイプやデバイスは読み込めません。通常のファイルを指定してください。"},
        FindingCase{"ScenarioChangedWhileRead", Finding::ScenarioChangedWhileRead,
                    u"シナリオファイル「a_rnm.snr」が読み込みの途中で変更されました。\r\n"
                    u"他のプログラムが保存している途中だったようです。"
                    u"保存が終わってから、もう一度実行してください。"},
        FindingCase{"ScenarioBeingWritten", Finding::ScenarioBeingWritten,
                    u"シナリオファイル「a_rnm.snr」は、他のプログラムが書き込みのために開いている"
                    u"ため、読み込めません。\r\n保存がまだ終わっていないか、開いたファイルを他から"
                    u"使えなくするエディタで開かれています。保存が終わるのを待つか、そのプログラム"
                    u"でファイルを閉じてから、もう一度実行してください。"},
        FindingCase{"OutputReadOnly", Finding::OutputReadOnly,
                    u"新しいファイルの名前「a_rnm.snr」には読み取り専用のファイルがあるため、"
                    u"置き換えられません。"},
        FindingCase{"OutputInUse", Finding::OutputInUse,
                    u"新しいファイル「a_rnm.snr」は他のプログラムが開いているため、置き換えられ"
                    u"ません。そのプログラムでファイルを閉じてから、もう一度実行してください。"},
        FindingCase{"FolderInOutputsPlace", Finding::FolderInOutputsPlace,
                    u"新しいファイルの名前「a_rnm.snr」と同じ名前のフォルダーがあるため、作成でき"
                    u"ません。"},
        FindingCase{"OutputNotReplaceable", Finding::OutputNotReplaceable,
                    u"新しいファイル「a_rnm.snr」を置き換えられません（他のプログラムが使用中か、"
                    u"書き込みが許可されていません）。"},
        FindingCase{"ScenarioTooLarge", Finding::ScenarioTooLarge,
                    u"シナリオファイルが大きすぎるため（4 GiB 以上）、処理できません。"},
        FindingCase{"OutputIsTheScenario", Finding::OutputIsTheScenario,
                    u"新しいファイルを書くとシナリオファイルが失われるため、何も書きませんでした。"
                    u"\r\n新しいファイルの名前「a_rnm.snr」とシナリオファイル「a.snr」は同じファイ"
                    u"ルです（リンク）。シナリオファイルを別の名前でコピーし、そのコピーで実行して"
                    u"ください。"}),
    RowName());

// A new file in place whose folder could not be flushed: the reason as for a
// failed call, whichever system's code it is.
TEST(NotDurableWords, SayTheFileStandsButMayBeLostAndWhy) {
  // Stops right after the opening bracket, so that each expectation supplies the reason, the
  // closing bracket and the request to run again.
  const std::u16string_view kStands =
      u"新しいファイル「a_rnm.snr」は書き込みましたが、フォルダーの変更をディスクに書き込めなかった"
      u"ため、停電などで失われるおそれがあります（";
  // Not const, because the second half changes only cause and code and keeps the rest. This
  // finding does read the cause: IoError gives its own words, and the 5 stays hidden.
  FileProblem problem{.action = Action::Flush,
                      .subject = Subject::NewFile,
                      .path = "a_rnm.snr",
                      .finding = Finding::OutputNotDurable,
                      .cause = Cause::IoError,
                      .code = {.value = 5, .windows = false}};
  EXPECT_EQ(describe(problem),
            std::u16string(kStands) + u"入出力エラーが発生しました）。もう一度実行してください。");
  // Cause and code change together: were the cause left at IoError, the new number would not show.
  problem.cause = Cause::Other;
  // The flag comes from the problem and not from the build, so the Windows wording is expected on
  // either system.
  problem.code = {.value = 1117, .windows = true};
  EXPECT_EQ(describe(problem),
            std::u16string(kStands) + u"Windows のエラー 1117）。もう一度実行してください。");
}

// The system's codes as the platform reads them: the facts the words above
// are chosen for.
struct CodeCase {
  const char* name;
  // The Windows macros are long constants and the errno ones plain ints; as constants that are not
  // negative they convert inside the braces without a narrowing error.
  unsigned long code;
  Cause cause;
};
void PrintTo(const CodeCase& row, std::ostream* out) { *out << row.name; }

class SystemCodes : public ::testing::TestWithParam<CodeCase> {};

// Written once for both systems; the table chosen by the #if below supplies the codes. Each branch
// needs its own table, as a parameterized test without rows checks nothing.
TEST_P(SystemCodes, StandForTheirCause) {
  EXPECT_EQ(platform::causeOf(GetParam().code), GetParam().cause);
  // Several codes can share a cause, so the number has to come through unchanged for the words of
  // Other to print it. The cast gives both sides a signed type and avoids a mixed-sign comparison.
  EXPECT_EQ(platform::systemCode(GetParam().code).value, static_cast<long long>(GetParam().code));
}

#if defined(_WIN32)
// This flag is what later makes the words for Other say "Windows のエラー" in front of the number.
TEST(SystemCodeKind, AreWindowsCodes) { EXPECT_TRUE(platform::systemCode(5).windows); }

// Codes that call for the same advice fall together: both disk-full codes give NoSpace, and a
// missing file and a missing path both give Absent. Near neighbours stay apart: sharing and lock
// violations are InUse, but ERROR_BUSY is Busy, and ERROR_FILE_TOO_LARGE differs from
// ERROR_ARITHMETIC_OVERFLOW. ERROR_NOT_SUPPORTED stands for the codes without a cause of their
// own, so giving it one means choosing another code for that row.
INSTANTIATE_TEST_SUITE_P(
    , SystemCodes,
    ::testing::Values(
        CodeCase{"FileNotFound", ERROR_FILE_NOT_FOUND, Cause::Absent},
        CodeCase{"PathNotFound", ERROR_PATH_NOT_FOUND, Cause::Absent},
        CodeCase{"AccessDenied", ERROR_ACCESS_DENIED, Cause::Denied},
        CodeCase{"SharingViolation", ERROR_SHARING_VIOLATION, Cause::InUse},
        CodeCase{"LockViolation", ERROR_LOCK_VIOLATION, Cause::InUse},
        CodeCase{"DiskFull", ERROR_DISK_FULL, Cause::NoSpace},
        CodeCase{"HandleDiskFull", ERROR_HANDLE_DISK_FULL, Cause::NoSpace},
        CodeCase{"WriteProtect", ERROR_WRITE_PROTECT, Cause::WriteProtected},
        CodeCase{"NotReady", ERROR_NOT_READY, Cause::DriveNotReady},
        CodeCase{"InvalidDrive", ERROR_INVALID_DRIVE, Cause::NoDrive},
        CodeCase{"InvalidName", ERROR_INVALID_NAME, Cause::BadName},
        CodeCase{"BadPathname", ERROR_BAD_PATHNAME, Cause::BadName},
        CodeCase{"Directory", ERROR_DIRECTORY, Cause::BadName},
        CodeCase{"FilenameExcedRange", ERROR_FILENAME_EXCED_RANGE, Cause::PathTooLong},
        CodeCase{"BadNetpath", ERROR_BAD_NETPATH, Cause::NetworkUnreachable},
        CodeCase{"BadNetName", ERROR_BAD_NET_NAME, Cause::NetworkUnreachable},
        CodeCase{"NetnameDeleted", ERROR_NETNAME_DELETED, Cause::NetworkUnreachable},
        CodeCase{"UnexpNetErr", ERROR_UNEXP_NET_ERR, Cause::NetworkUnreachable},
        CodeCase{"Crc", ERROR_CRC, Cause::IoError},
        CodeCase{"ReadFault", ERROR_READ_FAULT, Cause::IoError},
        CodeCase{"WriteFault", ERROR_WRITE_FAULT, Cause::IoError},
        CodeCase{"GenFailure", ERROR_GEN_FAILURE, Cause::IoError},
        CodeCase{"TooManyOpenFiles", ERROR_TOO_MANY_OPEN_FILES, Cause::TooManyOpenFiles},
        CodeCase{"NotEnoughMemory", ERROR_NOT_ENOUGH_MEMORY, Cause::SystemOutOfMemory},
        CodeCase{"OutOfMemory", ERROR_OUTOFMEMORY, Cause::SystemOutOfMemory},
        CodeCase{"NoSystemResources", ERROR_NO_SYSTEM_RESOURCES, Cause::SystemOutOfMemory},
        CodeCase{"FileTooLarge", ERROR_FILE_TOO_LARGE, Cause::FileTooLarge},
        CodeCase{"ArithmeticOverflow", ERROR_ARITHMETIC_OVERFLOW, Cause::TooLargeForSystem},
        CodeCase{"SemTimeout", ERROR_SEM_TIMEOUT, Cause::TimedOut},
        CodeCase{"Timeout", ERROR_TIMEOUT, Cause::TimedOut},
        CodeCase{"Busy", ERROR_BUSY, Cause::Busy},
        CodeCase{"DevNotExist", ERROR_DEV_NOT_EXIST, Cause::DeviceGone},
        CodeCase{"AnyOther", ERROR_NOT_SUPPORTED, Cause::Other}),
    RowName());
#else
TEST(SystemCodeKind, AreNoWindowsCodes) { EXPECT_FALSE(platform::systemCode(EIO).windows); }

// ENAMETOOLONG gives PathTooLong rather than NameTooLong, since the system raises it both for a
// long path and for one long component, and the code alone cannot tell which. EACCES and EPERM
// share Denied, and the limits per process and per system share TooManyOpenFiles. EXDEV plays the
// part of a code without a cause of its own.
INSTANTIATE_TEST_SUITE_P(
    , SystemCodes,
    ::testing::Values(
        CodeCase{"NoEntry", ENOENT, Cause::Absent},
        CodeCase{"NotDirectory", ENOTDIR, Cause::NotAFolder},
        CodeCase{"Access", EACCES, Cause::Denied}, CodeCase{"Permission", EPERM, Cause::Denied},
        CodeCase{"IsDirectory", EISDIR, Cause::FolderOfThatName},
        CodeCase{"NoSpace", ENOSPC, Cause::NoSpace}, CodeCase{"Quota", EDQUOT, Cause::QuotaReached},
        CodeCase{"ReadOnlyFileSystem", EROFS, Cause::ReadOnlyPlace},
        CodeCase{"NameTooLong", ENAMETOOLONG, Cause::PathTooLong},
        CodeCase{"Loop", ELOOP, Cause::TooManyLinks}, CodeCase{"Io", EIO, Cause::IoError},
        CodeCase{"FileTooBig", EFBIG, Cause::FileTooLarge},
        CodeCase{"ProcessFiles", EMFILE, Cause::TooManyOpenFiles},
        CodeCase{"SystemFiles", ENFILE, Cause::TooManyOpenFiles},
        CodeCase{"Interrupted", EINTR, Cause::Interrupted},
        CodeCase{"NoMemory", ENOMEM, Cause::SystemOutOfMemory},
        CodeCase{"Overflow", EOVERFLOW, Cause::TooLargeForSystem},
        CodeCase{"Stale", ESTALE, Cause::StaleHandle},
        CodeCase{"NoDeviceOrAddress", ENXIO, Cause::DeviceGone},
        CodeCase{"NoDevice", ENODEV, Cause::DeviceGone},
        CodeCase{"TimedOut", ETIMEDOUT, Cause::TimedOut}, CodeCase{"Busy", EBUSY, Cause::Busy},
        CodeCase{"TextBusy", ETXTBSY, Cause::Busy}, CodeCase{"AnyOther", EXDEV, Cause::Other}),
    RowName());
#endif

}  // namespace
}  // namespace rumitaku
