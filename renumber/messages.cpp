/*
 * Turns the facts of a run into Japanese text for the user: problems, findings about files, system
 * errors and the summary of what was renumbered. A Problem goes through std::visit to Words, which
 * hands its fields to a sentence builder; a FileProblem is split further into a finding or a
 * failed call, whose reason comes from its cause and code. boxOf chooses text and icon for a whole
 * RunReport, while summaryLine and successDetails word the outcome of the numbering. Paths enter
 * the text through displayPath, which escapes what would disturb a terminal. The functions share
 * no state and need no order of calls.
 */
#include "renumber/messages.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>

#include "renumber/codec/cp932.h"
#include "renumber/codec/cp932_names.h"
#include "renumber/codec/utf8.h"
#include "renumber/numbering.h"
#include "renumber/run.h"

namespace rumitaku {
namespace {

// The pieces one after the other. (Built by appending: GCC 12 warns falsely on
// a literal added in front of a temporary string.)
std::u16string joined(std::initializer_list<std::u16string_view> pieces) {
  // The pieces are views, so nothing is copied before the append. Temporaries such as count(n) may
  // be passed directly: they live until the full expression of the call ends.
  std::u16string text;
  for (std::u16string_view piece : pieces) text += piece;
  return text;
}

std::u16string inBrackets(std::u16string_view text) { return joined({u"「", text, u"」"}); }

std::u16string count(std::size_t value) { return decimal(static_cast<long long>(value)); }

// Written for a count of 0 too; a caller that wants no such note has to leave the call out.
std::u16string keptSubroutines(std::size_t kept) {
  return u"（名前をそのまま残したサブルーチン " + count(kept) + u" 個）";
}

// A unit of a name as an escape where it would act on the terminal or break
// the line: controls (C0, DEL, C1), line and paragraph separators, the
// marks that reorder the text after them, and a lone surrogate.
bool needsEscape(char16_t unit) {
  // True for either half of a surrogate pair as well, since one unit cannot show whether it has a
  // partner. withEscapes therefore takes whole pairs out before it asks.
  return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029 ||
         (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069) ||
         (unit >= 0xD800 && unit <= 0xDFFF);
}

// Lower case, padded with zeros to exactly the given number of digits; higher digits of a larger
// value are dropped. hex(0x1B, 2) gives 1b, and hex(0x85, 4) gives 0085.
std::u16string hex(unsigned value, int digits) {
  std::u16string text(static_cast<std::size_t>(digits), u'0');
  // Fills from the right, as the lowest four bits of value are the last digit.
  for (int at = digits - 1; at >= 0; --at, value >>= 4) {
    text[static_cast<std::size_t>(at)] = u"0123456789abcdef"[value & 0xF];
  }
  return text;
}

// As a shell's $'...' writes them: \t, \n, \r, \xHH below U+0080, \uHHHH above.
std::u16string escapeOf(char16_t unit) {
  // The three short forms must be tested before the range below U+0080, which would otherwise
  // write a tab as \x09.
  if (unit == u'\t') return u"\\t";
  if (unit == u'\n') return u"\\n";
  if (unit == u'\r') return u"\\r";
  if (unit < 0x80) return u"\\x" + hex(unit, 2);
  return u"\\u" + hex(unit, 4);
}

// Pairs of surrogates are characters and stay; a lone one is escaped.
std::u16string withEscapes(std::u16string_view text) {
  std::u16string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    // A high half counts only with a low half right after it. The check of at + 1 keeps a high
    // half at the end of the text from reading past it; that one is escaped as lone.
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() &&
                      text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
    if (pair) {
      shown += text.substr(at++, 2);
    } else if (needsEscape(unit)) {
      shown += escapeOf(unit);
    } else {
      shown += unit;
    }
  }
  return shown;
}

// A part of a POSIX path: UTF-8 where it is valid, else code page 932, with
// each byte that starts no character there as \xHH.
[[maybe_unused]] std::u16string displayPart(std::string_view part) {
  // UTF-8 is tried on the whole part, not character by character: one invalid byte sends all of
  // the part to code page 932.
  if (std::optional<std::u16string> text = decodeUtf8(part)) return withEscapes(*text);
  std::u16string text;
  // Ends because each character takes at least one byte off the front.
  while (!part.empty()) {
    const NameCharacter character = nameCharacterAt(part);
    // U+FFFD is the sign of nameCharacterAt for a byte that starts no character. The byte itself
    // is shown, so two names that differ only in such bytes stay distinct: 0xFF becomes \xff.
    if (character.shown == u'\uFFFD') {
      for (std::size_t k = 0; k < character.size; ++k) {
        text += u"\\x" + hex(static_cast<unsigned char>(part[k]), 2);
      }
    } else {
      // Private code points are turned back into standard characters first. The escapes are still
      // needed, as a control byte such as 0x1B is a valid single character in code page 932 and
      // has to come out as \x1b.
      text += withEscapes(toDisplayText(std::u16string_view(&character.shown, 1)));
    }
    part.remove_prefix(character.size);
  }
  return text;
}

// The slash is never part of a two-byte character of code page 932.
[[maybe_unused]] std::u16string displayBytes(std::string_view path) {
  // Each part between slashes picks its own encoding, so a UTF-8 folder that holds a code page 932
  // name shows both readably.
  std::u16string shown;
  while (true) {
    const std::size_t slash = path.find('/');
    // With no slash left, slash is npos and substr takes the whole rest. For "/a" the first part
    // is empty, the slash follows, and the last round adds "a".
    shown += displayPart(path.substr(0, slash));
    if (slash == std::string_view::npos) return shown;
    shown += u'/';
    path.remove_prefix(slash + 1);
  }
}

// A path as the system holds it: bytes on POSIX, UTF-16 on Windows.
[[maybe_unused]] std::u16string displayNative(const std::string& native) {
  // Which of the two overloads is used depends on the string type of std::filesystem::path, so the
  // other stays unused on each platform.
  return displayBytes(native);
}
[[maybe_unused]] std::u16string displayNative(const std::wstring& native) {
  // Copies unit for unit, which fits where wchar_t is a UTF-16 unit, as on Windows. No decoding is
  // needed, and lone surrogates, which Windows allows in names, are escaped.
  return withEscapes(std::u16string(native.begin(), native.end()));
}

std::u16string pathInBrackets(const std::filesystem::path& path) {
  return inBrackets(displayPath(path));
}

}  // namespace

std::u16string startNumberTooLarge(std::u16string_view text) {
  return joined({u"開始番号", inBrackets(text),
                 u"は大きすぎて数として扱えません（32ビット整数の範囲外です）。"});
}

// The name goes in as given: turning private code points back with toDisplayText is left to the
// caller, as with the other parameters named shown.
std::u16string duplicateEventName(std::u16string_view shownName) {
  return joined({u"条件イベント名", inBrackets(shownName),
                 u"が複数あるため、正しく置き換えられません。作業を中止します。"});
}

std::u16string overlappingEventNames(std::u16string_view shownName,
                                     std::u16string_view shownContainer) {
  return joined({u"条件イベント名", inBrackets(shownName), u"が", inBrackets(shownContainer),
                 u"の一部と重なるため、正しく置き換えられません。作業を中止します。"});
}

std::u16string leftoverMarker(std::u16string_view shownMarker) {
  return joined(
      {u"置き換えの目印", inBrackets(shownMarker),
       u"が新しいファイルに残るため、条件イベント名を正しく置き換えられません。作業を中止します"
       u"。"});
}

std::u16string duplicateEventLines(std::vector<std::size_t> lines) {
  // The list is a copy, so sorting it leaves the caller's order alone.
  std::sort(lines.begin(), lines.end());
  std::u16string where;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // The last line is joined with と and the earlier ones with a comma: 12, 3 and 8 become
    // 3行目、8行目と12行目.
    if (k > 0) where += k + 1 == lines.size() ? u"と" : u"、";
    where += count(lines[k]) + u"行目";
  }
  return joined({u"この名前の条件イベントは ", where,
                 u" にあります。名前が重ならないように変えてから、もう一度実行してください。"});
}

std::u16string overlappingEventLines(std::u16string_view shownName, std::size_t line,
                                     std::u16string_view shownContainer,
                                     std::size_t containerLine) {
  constexpr std::u16string_view kAdvice =
      u"行目の条件イベントです。一方の名前がもう一方に含まれないように変えてから、"
      u"もう一度実行してください。";
  return joined({inBrackets(shownName), u"は ", count(line), u"行目、", inBrackets(shownContainer),
                 u"は ", count(containerLine), kAdvice});
}

std::u16string limitExceeded(const LimitFacts& facts) {
  // The headline stands alone before CR LF, as a refusal's first line says what is wrong and the
  // rest gives the reason.
  std::u16string text =
      joined({kLimitExceeded, u"\r\n振り直す条件イベントは ", count(facts.targets), u" 個です。"});
  // Without a highestStart no start number fits, and the text says so instead of naming a bound.
  if (facts.highestStart) {
    text += joined({u"開始番号を ", decimal(*facts.highestStart), u" 以下にすると収まります。"});
  } else {
    text += u"開始番号をいくつにしても9999までに収まりません。";
  }
  // Explains why numbers are passed over; left out at 0, where nothing is skipped.
  if (facts.takenBySubroutines > 0) {
    text += joined({u"\r\n名前をそのまま残すサブルーチンが CE_ の番号を ",
                    count(facts.takenBySubroutines), u" 個使っているため、その番号は飛ばします。"});
  }
  return text;
}

std::u16string undecodableBytes(std::size_t line, std::u16string_view shownBytes,
                                ApparentEncoding apparent) {
  // One sentence for both recognized encodings, so that they differ only in the name put in.
  const auto savedAs = [](std::u16string_view encoding) {
    return joined(
        {u"このファイルは", encoding,
         u"で保存されているようです。シフトJIS（コードページ932）で保存し直してください。"});
  };
  std::u16string advice;
  // The guess changes the advice alone; the line number and the unreadable bytes are told in each
  // case.
  switch (apparent) {
    case ApparentEncoding::Utf8:
      advice = savedAs(u"UTF-8");
      break;
    case ApparentEncoding::EucJp:
      advice = savedAs(u"EUC-JP");
      break;
    case ApparentEncoding::Unknown:
      advice =
          u"読めないバイトを別の文字に置き換えることはしないため、処理できません。"
          u"ほかの文字コードで保存したファイルならシフトJIS（コードページ932）で保存し直し、"
          u"そうでなければその行の文字を直してから、もう一度実行してください。";
      break;
  }
  return joined({u"シナリオファイルの", count(line),
                 u"行目に、シフトJIS（コードページ932）の文字として読めないバイト列（", shownBytes,
                 u"）があります。\r\n", advice});
}

std::u16string lineMarkByte(std::size_t line) {
  return joined(
      {u"シナリオファイルの", count(line),
       u"行目に制御文字 0x01 があります。\r\nこの文字を含むファイルは正しく処理できません。"});
}

std::u16string outputNameTooShort(const std::filesystem::path& scenario) {
  return joined({u"シナリオファイルの名前", inBrackets(displayPath(scenario.filename())),
                 u"が4文字以下のため、新しいファイルの名前を作れません。"
                 u"5文字以上の名前（例：scenario.snr）にしてから実行してください。"});
}

std::u16string scenarioMissing(const std::filesystem::path& scenario, bool folder) {
  // A missing file needs only its path below the headline. A folder of that name gets a sentence
  // of its own, since the path does exist and the user has to pick something else.
  if (!folder) return joined({kScenarioMissing, u"\r\n", pathInBrackets(scenario)});
  return joined({kScenarioMissing, u"\r\n", pathInBrackets(scenario),
                 u"はフォルダーです。シナリオファイル（.snr）を選んでください。"});
}

std::u16string severalFilesSummary(long long files, long long written, long long warned,
                                   long long failed) {
  return joined({u"ファイル ", decimal(files), u" 個のうち、", decimal(written),
                 u" 個を書き出しました（警告 ", decimal(warned), u" 個、エラー ", decimal(failed),
                 u" 個）。"});
}

std::u16string describe(const InputClash& clash) {
  // A clash with two files to name: the shared output, and the input that claimed it first.
  if (const auto* shared = std::get_if<SharedOutput>(&clash)) {
    return joined({u"新しいファイル", pathInBrackets(shared->output), u"は",
                   pathInBrackets(shared->first),
                   u"の新しいファイルと同じになるため、このファイルは処理しません。"});
  }
  // Anything that is not a SharedOutput is taken as OutputOfAnotherInput. With a further kind in
  // InputClash, std::get would throw here instead of failing to compile.
  return joined({u"このファイルは", pathInBrackets(std::get<OutputOfAnotherInput>(clash).maker),
                 u"の新しいファイルで置き換えられるため、処理しません。"});
}

std::u16string fileFailure(std::u16string_view what, const std::filesystem::path& path,
                           std::u16string_view reason) {
  // The common shape for failed calls on a file: what failed, the path in brackets, then the
  // reason in parentheses. what therefore has to read on into the path.
  return joined({what, pathInBrackets(path), u"（", reason, u"）"});
}

std::u16string systemErrorReason(long long code) {
  return joined({u"システムエラー ", decimal(code)});
}

std::u16string windowsErrorReason(unsigned long code) {
  return joined({u"Windows のエラー ", decimal(static_cast<long long>(code))});
}

std::u16string scenarioNotOrdinary(const std::filesystem::path& scenario) {
  return joined({u"シナリオファイル", pathInBrackets(scenario),
                 u"は通常のファイルではありません。\r\n名前付きパイプやデバイスは読み込めません。"
                 u"通常のファイルを指定してください。"});
}

std::u16string scenarioChangedWhileRead(const std::filesystem::path& scenario) {
  return joined({u"シナリオファイル", pathInBrackets(scenario),
                 u"が読み込みの途中で変更されました。\r\n他のプログラムが保存している途中だった"
                 u"ようです。保存が終わってから、もう一度実行してください。"});
}

std::u16string scenarioBeingWritten(const std::filesystem::path& scenario) {
  return joined({u"シナリオファイル", pathInBrackets(scenario),
                 u"は、他のプログラムが書き込みのために開いているため、読み込めません。\r\n"
                 u"保存がまだ終わっていないか、開いたファイルを他から使えなくするエディタで開かれて"
                 u"います。保存が終わるのを待つか、そのプログラムでファイルを閉じてから、もう一度"
                 u"実行してください。"});
}

std::u16string outputReadOnly(const std::filesystem::path& output) {
  return joined({u"新しいファイルの名前", pathInBrackets(output),
                 u"には読み取り専用のファイルがあるため、置き換えられません。"});
}

std::u16string outputInUse(const std::filesystem::path& output) {
  return joined({u"新しいファイル", pathInBrackets(output),
                 u"は他のプログラムが開いているため、置き換えられません。"
                 u"そのプログラムでファイルを閉じてから、もう一度実行してください。"});
}

std::u16string folderInOutputsPlace(const std::filesystem::path& output) {
  return joined({u"新しいファイルの名前", pathInBrackets(output),
                 u"と同じ名前のフォルダーがあるため、作成できません。"});
}

std::u16string outputNotReplaceable(const std::filesystem::path& output) {
  return joined(
      {u"新しいファイル", pathInBrackets(output),
       u"を置き換えられません（他のプログラムが使用中か、書き込みが許可されていません）。"});
}

std::u16string outputIsTheScenario(const std::filesystem::path& scenario,
                                   const std::filesystem::path& output) {
  constexpr std::u16string_view kAdvice =
      u"は同じファイルです（リンク）。シナリオファイルを別の名前でコピーし、"
      u"そのコピーで実行してください。";
  // Says first that nothing was written, then why: the output name and the scenario lead to the
  // same file, so writing one would destroy the other.
  return joined(
      {u"新しいファイルを書くとシナリオファイルが失われるため、何も書きませんでした。\r\n",
       u"新しいファイルの名前", pathInBrackets(output), u"とシナリオファイル",
       pathInBrackets(scenario), kAdvice});
}

std::u16string outputNotDurable(const std::filesystem::path& output, std::u16string_view reason) {
  constexpr std::u16string_view kMayBeLost =
      u"は書き込みましたが、フォルダーの変更をディスクに書き込めなかったため、"
      u"停電などで失われるおそれがあります（";
  return joined({u"新しいファイル", pathInBrackets(output), kMayBeLost, reason,
                 u"）。もう一度実行してください。"});
}

namespace {

// Chooses the opening words for fileFailure. Read and the actions not named here share the
// sentence about reading.
std::u16string_view whatFailedOnScenario(Action action) {
  if (action == Action::Check) return kCannotCheckScenario;
  if (action == Action::Open) return kCannotOpenScenario;
  return kCannotReadScenario;
}

// As for the scenario, but the fallback is writing. A new action on the new file reads as a failed
// write until it gets a line here.
std::u16string_view whatFailedOnNewFile(Action action) {
  if (action == Action::Check) return kCannotCheckOutput;
  if (action == Action::Create) return kCannotCreateOutput;
  if (action == Action::Flush) return kCannotFlushOutput;
  if (action == Action::Close) return kCannotCloseOutput;
  return kCannotWriteOutput;
}

// A call that failed, in the shape of its subject's sentence.
std::u16string describeCall(const FileProblem& problem) {
  // Worked out before the switch because each subject's sentence holds it. A NewFile that fails at
  // Create with NoSpace gives kCannotCreateOutput, the path, then kReasonDiskFull in parentheses.
  std::u16string reason = reasonFor(problem.cause, problem.code, problem.subject);
  switch (problem.subject) {
    case Subject::Scenario:
      return fileFailure(whatFailedOnScenario(problem.action), problem.path, reason);
    case Subject::NewFile:
      return fileFailure(whatFailedOnNewFile(problem.action), problem.path, reason);
    case Subject::Folder:
      // Neither a folder nor the standard streams look at the action: each has one fixed sentence,
      // and the streams have no path to show.
      return joined({u"フォルダー", pathInBrackets(problem.path), u"の中を読み取れません（", reason,
                     u"）。"});
    case Subject::StandardInput:
      return joined({u"標準入力を読み込めませんでした（", reason, u"）。"});
    case Subject::StandardOutput:
      return joined({u"結果を標準出力に書き出せませんでした（", reason, u"）。"});
  }
  // Reached only by a value outside the enumeration; the bare reason still tells something.
  return reason;
}

std::u16string describeFinding(const FileProblem& problem) {
  switch (problem.finding) {
    case Finding::ScenarioNotOrdinary:
      return scenarioNotOrdinary(problem.path);
    case Finding::ScenarioChangedWhileRead:
      return scenarioChangedWhileRead(problem.path);
    case Finding::ScenarioBeingWritten:
      return scenarioBeingWritten(problem.path);
    case Finding::OutputReadOnly:
      return outputReadOnly(problem.path);
    case Finding::OutputInUse:
      return outputInUse(problem.path);
    case Finding::FolderInOutputsPlace:
      return folderInOutputsPlace(problem.path);
    case Finding::OutputNotReplaceable:
      return outputNotReplaceable(problem.path);
    case Finding::OutputIsTheScenario:
      // The problem's path is the output and its other is the scenario, the reverse of the
      // parameter order here. Swapped, the message would name the wrong file as the one to copy.
      return outputIsTheScenario(problem.other, problem.path);
    case Finding::OutputNotDurable:
      // The one finding that also carries a failed call, so its cause and code are worded as for a
      // call.
      return outputNotDurable(problem.path,
                              reasonFor(problem.cause, problem.code, problem.subject));
    case Finding::ScenarioTooLarge:
      return std::u16string(kScenarioTooLarge);
    case Finding::None:
      // describe sends a problem without a finding to describeCall, so the empty text below is not
      // what the user gets for it.
      break;
  }
  return {};
}

}  // namespace

std::u16string reasonFor(Cause cause, SystemCode code, Subject subject) {
  // Known causes give fixed words and drop the system's code; only Cause::Other shows the number.
  // A cause without a case would also end at the number.
  switch (cause) {
    case Cause::Absent:
      return std::u16string(kReasonNotFound);
    case Cause::NotAFolder:
      return std::u16string(kReasonNotAFolder);
    case Cause::Denied:
      return std::u16string(kReasonAccessDenied);
    case Cause::FolderOfThatName:
      return std::u16string(kReasonFolderOfThatName);
    case Cause::NoSpace:
      return std::u16string(kReasonDiskFull);
    case Cause::QuotaReached:
      return std::u16string(kReasonQuotaReached);
    case Cause::ReadOnlyPlace:
      return std::u16string(kReasonReadOnlyPlace);
    case Cause::PathTooLong:
      return std::u16string(kReasonPathTooLong);
    case Cause::NameTooLong:
      return std::u16string(kReasonNameTooLong);
    case Cause::TooManyLinks:
      return std::u16string(kReasonTooManyLinks);
    case Cause::IoError:
      return std::u16string(kReasonIoError);
    case Cause::FileTooLarge:
      return std::u16string(kReasonFileTooLarge);
    case Cause::TooManyOpenFiles:
      return std::u16string(kReasonTooManyOpenFiles);
    case Cause::InUse:
      return std::u16string(kReasonInUse);
    case Cause::WriteProtected:
      return std::u16string(kReasonWriteProtected);
    case Cause::DriveNotReady:
      return std::u16string(kReasonDriveNotReady);
    case Cause::NoDrive:
      return std::u16string(kReasonNoDrive);
    case Cause::BadName:
      return std::u16string(kReasonBadName);
    case Cause::NetworkUnreachable:
      return std::u16string(kReasonNetworkUnreachable);
    case Cause::Closed:
      // The one cause whose words depend on the subject: standard input has its own text, and
      // every other subject gets the one for standard output.
      return std::u16string(subject == Subject::StandardInput ? kStdinClosed : kStdoutClosed);
    case Cause::OutOfMemory:
      return std::u16string(kOutOfMemory);
    case Cause::Interrupted:
      return std::u16string(kReasonInterrupted);
    case Cause::SystemOutOfMemory:
      return std::u16string(kReasonSystemOutOfMemory);
    case Cause::TooLargeForSystem:
      return std::u16string(kReasonTooLargeForSystem);
    case Cause::StaleHandle:
      return std::u16string(kReasonStaleHandle);
    case Cause::DeviceGone:
      return std::u16string(kReasonDeviceGone);
    case Cause::TimedOut:
      return std::u16string(kReasonTimedOut);
    case Cause::Busy:
      return std::u16string(kReasonBusy);
    case Cause::Other:
      break;
  }
  // The same number means different things in errno and GetLastError, so the text names its
  // source: 5 is shown as システムエラー 5 or, with windows set, as Windows のエラー 5.
  return code.windows ? windowsErrorReason(static_cast<unsigned long>(code.value))
                      : systemErrorReason(code.value);
}

std::u16string describe(const FileProblem& problem) {
  // A finding comes first, because its cause and code may be mere defaults that describeCall would
  // report as system error 0.
  if (problem.finding != Finding::None) return describeFinding(problem);
  return describeCall(problem);
}

namespace {

// One overload per kind of problem, for std::visit.
struct Words {
  // Exact match picks the overload for FileProblem. The one for Problem visits this struct and
  // would lead straight back here.
  std::u16string operator()(const FileProblem& problem) const { return describe(problem); }
  std::u16string operator()(const StartNumberOutOfRange&) const {
    return std::u16string(kStartNumberOutOfRange);
  }
  std::u16string operator()(const StartNumberTooLarge& problem) const {
    return startNumberTooLarge(problem.text);
  }
  std::u16string operator()(const NoScenarioPath&) const { return std::u16string(kNoScenarioPath); }
  std::u16string operator()(const ScenarioMissing& problem) const {
    return scenarioMissing(problem.scenario, problem.folder);
  }
  std::u16string operator()(const OutputNameTooShort& problem) const {
    return outputNameTooShort(problem.scenario);
  }
  std::u16string operator()(const UndecodableBytes& problem) const {
    return undecodableBytes(problem.line, problem.shownBytes, problem.apparent);
  }
  std::u16string operator()(const LineMarkByte& problem) const {
    return lineMarkByte(problem.line);
  }
  std::u16string operator()(const ScenarioTooLarge&) const {
    return std::u16string(kScenarioTooLarge);
  }
  std::u16string operator()(const NameStartsWithBrace&) const {
    return std::u16string(kNameStartsWithBrace);
  }
  std::u16string operator()(const CounterOverflow&) const {
    return std::u16string(kCounterOverflow);
  }
  std::u16string operator()(const DuplicateName& problem) const {
    // Two paragraphs: the sentence that says what is wrong, then after CR LF the lines where the
    // name stands and what to do.
    return joined({duplicateEventName(problem.name), u"\r\n", duplicateEventLines(problem.lines)});
  }
  std::u16string operator()(const OverlappingNames& problem) const {
    // Both names appear in both paragraphs, the second time each with its own line number.
    return joined({overlappingEventNames(problem.name, problem.container), u"\r\n",
                   overlappingEventLines(problem.name, problem.nameLine, problem.container,
                                         problem.containerLine)});
  }
  std::u16string operator()(const LeftoverMarker& problem) const {
    return leftoverMarker(problem.marker);
  }
  std::u16string operator()(const LimitExceeded& problem) const {
    return limitExceeded(problem.facts);
  }
  std::u16string operator()(const InternalError& problem) const {
    // Any inconsistency other than ChecksDisagree is worded as checked bytes that could not be
    // read.
    return joined({kInternalError, problem.what == Inconsistency::ChecksDisagree
                                       ? kChecksDisagree
                                       : kCheckedBytesUnreadable});
  }
  std::u16string operator()(const OutOfMemory&) const { return std::u16string(kOutOfMemory); }
  std::u16string operator()(const UnforeseenError& problem) const {
    // Widened unit by unit without decoding, which suits ASCII text.
    return joined({kInternalError, std::u16string(problem.what.begin(), problem.what.end())});
  }
};

}  // namespace

// A new kind of Problem needs its overload in Words, or this visit does not compile.
std::u16string describe(const Problem& problem) { return std::visit(Words{}, problem); }

std::u16string successMessage(const std::filesystem::path& newFile) {
  return joined({kSuccessHead, displayPath(newFile), kSuccessTail});
}

std::optional<ReportBox> boxOf(const RunReport& report) {
  switch (report.outcome) {
    case RunOutcome::Succeeded:
      // A success without a new file, such as output to a sink, has no path to announce and so
      // gets no box.
      if (!report.newFile) return std::nullopt;
      return ReportBox{successMessage(*report.newFile), MessageIcon::Information};
    case RunOutcome::Rejected:
      // A rejected or failed run must carry its problem: it is dereferenced unchecked here and in
      // the next case.
      return ReportBox{describe(*report.problem), MessageIcon::Warning};
    case RunOutcome::Failed:
      // A failure gets the general headline in front of its description, which a rejection goes
      // without.
      return ReportBox{joined({kUnexpectedFailure, u"\r\n", describe(*report.problem)}),
                       MessageIcon::None};
  }
  return std::nullopt;
}

namespace {

// Whether a run to this destination tells what it would do, not what it did.
struct TellsWhatItWouldDo {
  bool operator()(const NewFileBeside&) const { return false; }
  bool operator()(const ToSink&) const { return false; }
  // The only destination worded as still to come; a new one has to be added here before the visit
  // compiles.
  bool operator()(const PlanOnly&) const { return true; }
  bool operator()(const CheckOnly&) const { return false; }
};

}  // namespace

std::u16string summaryLine(const RunSummary& summary, const Destination& destination) {
  // Settles the tense for all three branches below.
  const bool dryRun = std::visit(TellsWhatItWouldDo{}, destination);
  std::u16string line;
  // The order matters: the first branch mentions kept subroutines as well, so the second is for
  // runs that found nothing else, and the last for those that found neither.
  if (summary.renumbered > 0) {
    // A single new ID is shown once; otherwise the first and last are joined by 〜 as a range.
    const std::u16string ids = summary.firstId == summary.lastId
                                   ? summary.firstId
                                   : summary.firstId + u"〜" + summary.lastId;
    line = u"条件イベント " + count(summary.renumbered) + u" 個を " + ids +
           (dryRun ? u" に振り直します" : u" に振り直しました") +
           keptSubroutines(summary.keptSubroutines) + u"。";
  } else if (summary.keptSubroutines > 0) {
    // Subroutines were found but kept their names, so the text must not say that no events exist.
    line = std::u16string(dryRun ? u"振り直す条件イベントはなく、IDは変わりません"
                                 : u"振り直す条件イベントはなく、IDは変わっていません") +
           keptSubroutines(summary.keptSubroutines) + u"。";
  } else {
    line = dryRun ? u"条件イベントが見つからないため、IDは1つも変わりません。"
                  : u"条件イベントが見つからなかったため、IDは1つも変わっていません。";
  }
  return line;
}

std::u16string placesWithLines(const IdAssignment& assignment) {
  std::u16string text = joined({count(assignment.places), u" か所"});
  // Without any line numbers only the count is shown, with no colon left dangling.
  if (assignment.placeLines.empty()) return text;
  text += u"：行 ";
  for (std::size_t i = 0; i < assignment.placeLines.size(); ++i) {
    if (i > 0) text += u", ";
    text += count(assignment.placeLines[i]);
  }
  if (assignment.places > assignment.placeLines.size()) {
    text += joined({u" ほか ", count(assignment.places - assignment.placeLines.size()), u" か所"});
  }
  return text;
}

std::u16string successDetails(const RunSummary& summary) {
  std::u16string text;
  if (summary.replacedEarlierOutput) text += u"同じ名前の古いファイルを置き換えました。\r\n";
  for (const IdAssignment& assignment : summary.plan) {
    // Old names come from the scenario and may hold private code points, which toDisplayText turns
    // back; the new ID is appended as it is.
    text += joined({toDisplayText(assignment.oldName), u" → ", assignment.newId, u"（",
                    placesWithLines(assignment), u"）\r\n"});
  }
  // The heading appears only with names to list under it.
  if (!summary.keptNames.empty()) {
    text += u"名前をそのまま残したサブルーチン：\r\n";
    for (const std::u16string& name : summary.keptNames) {
      text += joined({toDisplayText(name), u"（そのまま）\r\n"});
    }
  }
  // Every entry above ends its own line, so the last CR LF is cut to leave no blank line. With
  // nothing to tell the text is empty and stays so.
  if (text.ends_with(u"\r\n")) text.resize(text.size() - 2);
  return text;
}

std::u16string displayPath(const std::filesystem::path& path) {
  // The type of native() picks the overload: bytes that still need decoding, or UTF-16 that needs
  // only escapes.
  return displayNative(path.native());
}

}  // namespace rumitaku
