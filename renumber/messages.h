// Every text the core shows to the user, and the helpers that put values into
// them: the run's messages, the warnings of the checks and each failure
// description. Front ends and both pipelines say what stands here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/codec/apparent_encoding.h"
#include "renumber/decimal.h"
#include "renumber/file_problem.h"
#include "renumber/problem.h"
#include "renumber/run.h"
#include "renumber/shared_outputs.h"

namespace rumitaku {

struct LimitFacts;

// The run's messages.
inline constexpr std::u16string_view kStartNumberOutOfRange =
    u"開始番号を0から9999の間に設定してください";
inline constexpr std::u16string_view kNoScenarioPath = u"シナリオファイルを指定してください";
inline constexpr std::u16string_view kScenarioMissing = u"シナリオファイルが存在しません";
inline constexpr std::u16string_view kLimitExceeded =
    u"処理中に条件イベント番号が9999を超えてしまいました。作業を中止します。";
inline constexpr std::u16string_view kUnexpectedFailure = u"想定外エラー。残念。";
inline constexpr std::u16string_view kSuccessHead =
    u"条件イベントIDを整列させたファイルを生成しました。\r\n新しいファイルは ";
inline constexpr std::u16string_view kSuccessTail = u" です。";
inline constexpr std::u16string_view kOutOfMemory =
    u"メモリが足りません。シナリオファイルが大きすぎる可能性があります。";
inline constexpr std::u16string_view kInternalError = u"内部エラーが発生しました：";
// After kInternalError: the two checks of the bytes disagree.
inline constexpr std::u16string_view kChecksDisagree = u"バイト列の二つの確認が一致しません。";
inline constexpr std::u16string_view kCheckedBytesUnreadable = u"確認済みのバイト列を読めません。";
inline constexpr std::u16string_view kScenarioTooLarge =
    u"シナリオファイルが大きすぎるため（4 GiB 以上）、処理できません。";

// The start number.
std::u16string startNumberTooLarge(std::u16string_view text);

// The scan, the name checks and the numbering. Names come already made fit to show.
inline constexpr std::u16string_view kNameStartsWithBrace =
    u"条件イベントの名前を読み取れません。名前の入るはずの行が「{」で始まっています。";
std::u16string duplicateEventName(std::u16string_view shownName);
std::u16string overlappingEventNames(std::u16string_view shownName,
                                     std::u16string_view shownContainer);
std::u16string leftoverMarker(std::u16string_view shownMarker);
// The lines that follow those warnings: where the events stand (lines count
// from 1), and what to do.
std::u16string duplicateEventLines(std::vector<std::size_t> lines);
std::u16string overlappingEventLines(std::u16string_view shownName, std::size_t line,
                                     std::u16string_view shownContainer, std::size_t containerLine);
// kLimitExceeded, then how many events there are and which start fits them.
std::u16string limitExceeded(const LimitFacts& facts);
inline constexpr std::u16string_view kCounterOverflow =
    u"条件イベント番号の計算であふれが発生しました（32767を超えました）。";

// The scenario's bytes and characters: refusals, a first line and the reason.
// What the file seems to be saved as tells how to save it as Shift_JIS again.
std::u16string undecodableBytes(std::size_t line, std::u16string_view shownBytes,
                                ApparentEncoding apparent);
std::u16string lineMarkByte(std::size_t line);

// kScenarioMissing, then a line naming what was asked for, and for a folder
// that it is one.
std::u16string scenarioMissing(const std::filesystem::path& scenario, bool folder);

// What the window's start button says after several files, as the console
// sums up several runs: how many files, how many written, warned and failed.
std::u16string severalFilesSummary(long long files, long long written, long long warned,
                                   long long failed);

// An input of several that clashes with another: refused, or skipped since
// the run makes it anew.
std::u16string describe(const InputClash& clash);

// The output's name.
std::u16string outputNameTooShort(const std::filesystem::path& scenario);

// File access: what failed, on which path, and why (one of the reasons below).
inline constexpr std::u16string_view kCannotCheckScenario =
    u"シナリオファイルの有無を確かめられません";
inline constexpr std::u16string_view kCannotOpenScenario = u"シナリオファイルを開けません";
inline constexpr std::u16string_view kCannotReadScenario = u"シナリオファイルを読み込めません";
inline constexpr std::u16string_view kCannotCheckOutput = u"新しいファイルの有無を確かめられません";
inline constexpr std::u16string_view kCannotCreateOutput = u"新しいファイルを作成できません";
inline constexpr std::u16string_view kCannotWriteOutput = u"新しいファイルに書き込めません";
inline constexpr std::u16string_view kCannotFlushOutput =
    u"新しいファイルをディスクに書き込めません";
inline constexpr std::u16string_view kCannotCloseOutput = u"新しいファイルを閉じられません";
std::u16string fileFailure(std::u16string_view what, const std::filesystem::path& path,
                           std::u16string_view reason);

inline constexpr std::u16string_view kReasonNotFound = u"ファイルまたはフォルダーが見つかりません";
inline constexpr std::u16string_view kReasonNotAFolder = u"パスの途中がフォルダーではありません";
inline constexpr std::u16string_view kReasonAccessDenied = u"アクセスが許可されていません";
inline constexpr std::u16string_view kReasonFolderOfThatName = u"同じ名前のフォルダーがあります";
inline constexpr std::u16string_view kReasonDiskFull = u"ディスクの空き容量が足りません";
inline constexpr std::u16string_view kReasonQuotaReached = u"ディスクの使用量の上限に達しました";
inline constexpr std::u16string_view kReasonReadOnlyPlace = u"読み取り専用の場所です";
inline constexpr std::u16string_view kReasonPathTooLong = u"パスが長すぎます";
inline constexpr std::u16string_view kReasonNameTooLong = u"ファイル名が長すぎます";
inline constexpr std::u16string_view kReasonTooManyLinks = u"シンボリックリンクが多すぎます";
inline constexpr std::u16string_view kReasonIoError = u"入出力エラーが発生しました";
inline constexpr std::u16string_view kReasonTooManyOpenFiles = u"開いているファイルが多すぎます";
inline constexpr std::u16string_view kReasonFileTooLarge =
    u"ファイルの大きさが、この環境で許される上限を超えます";
inline constexpr std::u16string_view kReasonInUse = u"他のプログラムがファイルを使用中です";
inline constexpr std::u16string_view kReasonWriteProtected =
    u"ディスクが書き込み禁止になっています";
inline constexpr std::u16string_view kReasonDriveNotReady = u"ドライブの準備ができていません";
inline constexpr std::u16string_view kReasonNoDrive = u"ドライブが見つかりません";
inline constexpr std::u16string_view kReasonBadName =
    u"ファイル名またはフォルダー名が正しくありません";
inline constexpr std::u16string_view kReasonNetworkUnreachable =
    u"ネットワーク上の場所に接続できません";
inline constexpr std::u16string_view kReasonInterrupted = u"処理がシグナルで中断されました";
inline constexpr std::u16string_view kReasonSystemOutOfMemory = u"システムのメモリが足りません";
inline constexpr std::u16string_view kReasonTooLargeForSystem =
    u"ファイルが大きすぎて、この環境では扱えません";
inline constexpr std::u16string_view kReasonStaleHandle =
    u"ネットワーク上のファイルが、開いている間に使えなくなりました";
inline constexpr std::u16string_view kReasonDeviceGone = u"デバイスが見つかりません";
inline constexpr std::u16string_view kReasonTimedOut = u"応答がないまま時間切れになりました";
inline constexpr std::u16string_view kReasonBusy = u"デバイスまたはファイルが使用中です";
// The console's standard output, closed when the tool writes to it.
inline constexpr std::u16string_view kStdoutClosed = u"標準出力が閉じています";
// Its standard input, closed when the tool was started.
inline constexpr std::u16string_view kStdinClosed = u"標準入力が閉じています";
std::u16string systemErrorReason(long long code);
std::u16string windowsErrorReason(unsigned long code);

// The files themselves. The scenario's are refusals: a first line and the reason.
std::u16string scenarioNotOrdinary(const std::filesystem::path& scenario);
std::u16string scenarioChangedWhileRead(const std::filesystem::path& scenario);
std::u16string scenarioBeingWritten(const std::filesystem::path& scenario);
std::u16string outputReadOnly(const std::filesystem::path& output);
std::u16string outputInUse(const std::filesystem::path& output);
std::u16string folderInOutputsPlace(const std::filesystem::path& output);
std::u16string outputNotReplaceable(const std::filesystem::path& output);
std::u16string outputIsTheScenario(const std::filesystem::path& scenario,
                                   const std::filesystem::path& output);
// The new file stands, but may not survive a power loss; reason as reasonFor gives it.
std::u16string outputNotDurable(const std::filesystem::path& output, std::u16string_view reason);

// A file problem in the user's words: a finding's own text, or what failed,
// on which path, and why (a folder's listing and the console's streams in
// sentences of their own).
std::u16string describe(const FileProblem& problem);
// Why a call failed, for its cause and the system's code.
std::u16string reasonFor(Cause cause, SystemCode code, Subject subject);
// Any problem of a run in the user's words.
std::u16string describe(const Problem& problem);

// The two lines of a run that wrote its new file.
std::u16string successMessage(const std::filesystem::path& newFile);

// The box a run's report ends in: the success message, the warning, or the
// failure path's text; none for a run that went through writing no file.
struct ReportBox {
  std::u16string text;
  MessageIcon icon;
};
std::optional<ReportBox> boxOf(const RunReport& report);

// The line that tells what a run that went through did, after its message:
// how many events, the first and last new ID, the kept subroutines. One line;
// a run that writes nothing but its plan says what a run would do.
std::u16string summaryLine(const RunSummary& summary, const Destination& destination);

// How many places took an identifier and the lines where the first of them
// stand, then how many more there are: 「5 か所：行 10, 13, 17 ほか 2 か所」.
std::u16string placesWithLines(const IdAssignment& assignment);

// What a success box shows when asked for its details: one line when an
// earlier new file was replaced, each event with its new ID, how many places
// took it and their first lines, then the kept subroutines. Names come made
// fit to show.
std::u16string successDetails(const RunSummary& summary);

// The path as the user would read it, for messages. On POSIX, where a name is
// bytes, each part that is not valid UTF-8 is read as code page 932, with
// U+FFFD for each byte that starts no character there.
std::u16string displayPath(const std::filesystem::path& path);

}  // namespace rumitaku
