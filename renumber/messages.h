// The texts a run shows to the user, and the helpers that put values into them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rumitaku {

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

std::u16string decimal(long long value);

// The path as the user would read it, for messages.
std::u16string displayPath(const std::filesystem::path& path);

}  // namespace rumitaku

namespace rumitaku {

// The failure descriptions and warnings that both pipelines give; names are
// passed as read from the file and shown with their standard characters.
std::u16string undecodableBytesDescription(std::size_t line, std::u16string_view shownBytes,
                                           bool looksLikeUtf8);
std::u16string lineMarkByteDescription(std::size_t line);
inline constexpr std::u16string_view kEventNameMissing =
    u"条件イベントの名前を読み取れません。名前の入るはずの行が「{」で始まっています。";
std::u16string duplicateNameWarning(std::u16string_view name);
std::u16string nameInsideNameWarning(std::u16string_view target, std::u16string_view other);
std::u16string leftoverMarkersWarning();

}  // namespace rumitaku
