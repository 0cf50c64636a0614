// The text of --help, after the usage line; lines fit a terminal of 80 columns.
#pragma once

#include <string_view>

namespace rumitaku::cli {

// clang-format off
inline constexpr std::u16string_view kHelp =
    u"ヨルマキのシナリオ（.snr、シフトJIS）の条件イベントIDを、ファイル内の順に\n"
    u"CE_0000〜CE_9999 へ振り直し、使われているすべての場所も置き換えます。\n"
    u"新しいファイルは元のファイルと同じフォルダーに書き出します。名前は、元の\n"
    u"ファイル名の最後の4文字を「_rnm.snr」に置き換えたものです（a.snr → a_rnm.snr、\n"
    u"b.txt → b_rnm.snr）。名前が4文字以下のファイルは処理しません。元のファイルは\n"
    u"変更しません。\n"
    u"\n"
    u"ファイルはいくつでも指定でき、同じオプションで1つずつ順に処理します。\n"
    u"フォルダーを指定すると、その中（サブフォルダーは含みません）の *.snr を\n"
    u"名前順に処理します。以前の出力 *_rnm.snr は除きます（ファイルとして名前を\n"
    u"挙げたものは、出力でもそのまま処理します）。\n"
    u"\n"
    u"  --start 番号, --start=番号\n"
    u"                         開始番号。0から9999までの数字だけで指定します\n"
    u"                         （0012 は 12）。既定は 0000\n"
    u"  --include-subroutines  サブルーチンも振り直す\n"
    u"  --dry-run              ファイルを書かずに、古い名前と新しいIDをタブ区切りで\n"
    u"                         表示する（件数は標準エラー出力へ）\n"
    u"  --help                 この説明を表示する\n"
    u"  --version              版を表示する\n"
    u"\n"
    u"終了コード（複数のファイルでは、いちばん重いもの）:\n"
    u"  0   成功\n"
    u"  1   警告: ファイルがない、番号が9999を超える、名前が重なって正しく置き換え\n"
    u"      られない、フォルダーに .snr がない\n"
    u"  2   エラー: シフトJISとして読めない、書き出せない、フォルダーを読めない、\n"
    u"      結果を標準出力に書けない など（理由を表示します）\n"
    u"  64  使い方の誤り: 不明なオプション、--start の値の誤り、ファイルの指定がない";
// clang-format on

}  // namespace rumitaku::cli
