#include "renumber/messages.h"

#include <exception>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace rumitaku {
namespace {

// The pieces one after the other. (Built by appending: GCC 12 warns falsely on
// a literal added in front of a temporary string.)
std::u16string joined(std::initializer_list<std::u16string_view> pieces) {
  std::u16string text;
  for (std::u16string_view piece : pieces) text += piece;
  return text;
}

std::u16string inBrackets(std::u16string_view text) { return joined({u"「", text, u"」"}); }

std::u16string pathInBrackets(const std::filesystem::path& path) {
  return inBrackets(displayPath(path));
}

}  // namespace

std::u16string startNumberTooLarge(std::u16string_view text) {
  return joined({u"開始番号", inBrackets(text),
                 u"は大きすぎて数として扱えません（32ビット整数の範囲外です）。"});
}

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

std::u16string undecodableBytes(std::size_t line, std::u16string_view shownBytes) {
  return joined({u"シナリオファイルの", decimal(static_cast<long long>(line)),
                 u"行目に、シフトJIS（コードページ932）の文字として読めないバイト列（", shownBytes,
                 u"）があります。"});
}

std::u16string lineMarkByte(std::size_t line) {
  return joined(
      {u"シナリオファイルの", decimal(static_cast<long long>(line)),
       u"行目に制御文字 0x01 があります。この文字を含むファイルは正しく処理できません。"});
}

std::u16string unencodableCharacter(std::size_t line) {
  return joined({u"新しいファイルの", decimal(static_cast<long long>(line)),
                 u"行目に、シフトJIS（コードページ932）で書けない文字があります。"});
}

std::u16string scenarioPathTooShort(const std::filesystem::path& scenario) {
  return joined({u"シナリオファイルのパス", pathInBrackets(scenario),
                 u"が4文字より短いため、新しいファイルの名前を作れません。"});
}

std::u16string scenarioPathUnreadable(const std::filesystem::path& scenario) {
  return joined({u"シナリオファイルのパス", pathInBrackets(scenario),
                 u"の文字を読み取れないため、新しいファイルの名前を作れません。"});
}

std::u16string fileFailure(std::u16string_view what, const std::filesystem::path& path,
                           std::u16string_view reason) {
  return joined({what, pathInBrackets(path), u"（", reason, u"）"});
}

std::u16string systemErrorReason(long long code) {
  return joined({u"システムエラー ", decimal(code)});
}

std::u16string windowsErrorReason(unsigned long code) {
  return joined({u"Windows のエラー ", decimal(static_cast<long long>(code))});
}

std::u16string scenarioNotOrdinary(const std::filesystem::path& scenario) {
  return joined(
      {u"シナリオファイル", pathInBrackets(scenario), u"は通常のファイルではありません。"});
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
                 u"と同じ名前のフォルダがあるため、作成できません。"});
}

std::u16string outputNotReplaceable(const std::filesystem::path& output) {
  return joined(
      {u"新しいファイル", pathInBrackets(output),
       u"を置き換えられません（他のプログラムが使用中か、書き込みが許可されていません）。"});
}

std::u16string decimal(long long value) {
  const std::string ascii = std::to_string(value);
  return std::u16string(ascii.begin(), ascii.end());
}

std::u16string displayPath(const std::filesystem::path& path) {
  try {
    return path.u16string();
  } catch (const std::exception&) {
    // A name that is not valid in the system's encoding: show it byte by byte.
    const auto native = path.native();
    std::u16string shown;
    for (auto c : native) {
      shown.push_back(static_cast<char16_t>(static_cast<std::make_unsigned_t<decltype(c)>>(c)));
    }
    return shown;
  }
}

}  // namespace rumitaku
