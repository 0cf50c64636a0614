#include "renumber/messages.h"

#include <exception>
#include <string>
#include <type_traits>

#include "renumber/codec/cp932.h"

namespace rumitaku {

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

namespace rumitaku {
namespace {

constexpr std::u16string_view kStopped = u"作業を中止します。";

std::u16string quoted(std::u16string_view name) {
  std::u16string text = u"「";
  text += toDisplayText(name);
  text += u"」";
  return text;
}

}  // namespace

std::u16string undecodableBytesDescription(std::size_t line, std::u16string_view shownBytes,
                                           bool looksLikeUtf8) {
  std::u16string text = u"シナリオファイルの" + decimal(static_cast<long long>(line)) +
                        u"行目に、シフトJIS（コードページ932）の文字として読めないバイト列（" +
                        std::u16string(shownBytes) + u"）があります。";
  if (looksLikeUtf8) {
    text +=
        u"このファイルはUTF-8で保存されているようです。シフトJIS（コードページ932）で保存し直し"
        u"てください。";
  }
  return text;
}

std::u16string lineMarkByteDescription(std::size_t line) {
  return u"シナリオファイルの" + decimal(static_cast<long long>(line)) +
         u"行目に制御文字 0x01 があります。この文字を含むファイルは正しく処理できません。";
}

std::u16string duplicateNameWarning(std::u16string_view name) {
  return u"条件イベント名" + quoted(name) + u"が複数あるため、正しく置き換えられません。" +
         std::u16string(kStopped);
}

std::u16string nameInsideNameWarning(std::u16string_view target, std::u16string_view other) {
  return u"条件イベント名" + quoted(target) + u"が" + quoted(other) +
         u"の一部と重なるため、正しく置き換えられません。" + std::u16string(kStopped);
}

std::u16string leftoverMarkersWarning() {
  return u"置き換えの目印" + quoted(u"■▲●") +
         u"が新しいファイルに残るため、条件イベント名を正しく置き換えられません。" +
         std::u16string(kStopped);
}

}  // namespace rumitaku
