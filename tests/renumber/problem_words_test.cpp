// The user's words for every problem that is not a file's, once, as literal
// texts; and the box a run's report ends in: its text and icon by outcome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renumber/messages.h"
#include "renumber/problem.h"
#include "renumber/run.h"
#include "tests/support/row_name.h"

namespace rumitaku {
namespace {

// The expected text is an owning std::u16string because some rows build it at run time by joining
// literals with kStop. The problem member takes values of different kinds, so one table can hold
// them side by side.
struct WordsRow {
  const char* name;
  Problem problem;
  std::u16string words;
};

// Objects in one source file are initialized in the order they are defined, so this string exists
// before the rows below append it.
const std::u16string kStop = u"作業を中止します。";

// Where a text depends on figures, the row's input shows the rule. Duplicate lines are given
// unsorted and come out ascending: {2, 9, 4} reads as 2, 4 and 9, with と only before the last.
// With 3 targets the highest start is 9997, because 9997, 9998 and 9999 are then used. The numbers
// 0 to 9999 are 10000 in all, so 10001 targets fit from no start; highestStart is empty and the
// sentence changes. An apparent encoding of EucJp or Utf8 replaces the general advice with the
// name of that encoding.
const WordsRow kWordsRows[] = {
    {"StartNumberOutOfRange", StartNumberOutOfRange{},
     u"開始番号を0から9999の間に設定してください"},
    {"StartNumberTooLarge", StartNumberTooLarge{u"9e99"},
     u"開始番号「9e99」は大きすぎて数として扱えません（32ビット整数の範囲外です）。"},
    {"NoScenarioPath", NoScenarioPath{}, u"シナリオファイルを指定してください"},
    {"ScenarioMissing", ScenarioMissing{std::filesystem::path(u"dir/無い.snr"), false},
     u"シナリオファイルが存在しません\r\n「dir/無い.snr」"},
    {"ScenarioMissingIsAFolder", ScenarioMissing{std::filesystem::path(u"dir/第一章"), true},
     u"シナリオファイルが存在しません\r\n「dir/第一章」はフォルダーです。"
     u"シナリオファイル（.snr）を選んでください。"},
    {"OutputNameTooShort", OutputNameTooShort{"dir/a.sn"},
     u"シナリオファイルの名前「a.sn」が4文字以下のため、新しいファイルの名前を作れません。"
     u"5文字以上の名前（例：scenario.snr）にしてから実行してください。"},
    {"UndecodableBytes", UndecodableBytes{3, u"0x85 0x40", ApparentEncoding::Unknown},
     u"シナリオファイルの3行目に、シフトJIS（コードページ932）の文字として読めないバイト列"
     u"（0x85 0x40）があります。\r\n読めないバイトを別の文字に置き換えることはしないため、"
     u"処理できません。ほかの文字コードで保存したファイルならシフトJIS（コードページ932）で"
     u"保存し直し、そうでなければその行の文字を直してから、もう一度実行してください。"},
    {"UndecodableBytesOfEucJp", UndecodableBytes{2, u"0xA4 0xA2", ApparentEncoding::EucJp},
     u"シナリオファイルの2行目に、シフトJIS（コードページ932）の文字として読めないバイト列"
     u"（0xA4 0xA2）があります。\r\nこのファイルはEUC-JPで保存されているようです。"
     u"シフトJIS（コードページ932）で保存し直してください。"},
    {"UndecodableBytesOfUtf8", UndecodableBytes{1, u"0xE3 0x81", ApparentEncoding::Utf8},
     u"シナリオファイルの1行目に、シフトJIS（コードページ932）の文字として読めないバイト列"
     u"（0xE3 0x81）があります。\r\nこのファイルはUTF-8で保存されているようです。"
     u"シフトJIS（コードページ932）で保存し直してください。"},
    {"LineMarkByte", LineMarkByte{7},
     u"シナリオファイルの7行目に制御文字 0x01 があります。\r\n"
     u"この文字を含むファイルは正しく処理できません。"},
    {"ScenarioTooLarge", ScenarioTooLarge{},
     u"シナリオファイルが大きすぎるため（4 GiB 以上）、処理できません。"},
    {"NameStartsWithBrace", NameStartsWithBrace{},
     u"条件イベントの名前を読み取れません。名前の入るはずの行が「{」で始まっています。"},
    {"CounterOverflow", CounterOverflow{},
     u"条件イベント番号の計算であふれが発生しました（32767を超えました）。"},
    {"DuplicateName", DuplicateName{u"E1", {11, 5}},
     u"条件イベント名「E1」が複数あるため、正しく置き換えられません。" + kStop +
         u"\r\nこの名前の条件イベントは 5行目と11行目 にあります。"
         u"名前が重ならないように変えてから、もう一度実行してください。"},
    {"DuplicateNameThrice", DuplicateName{u"E1", {2, 9, 4}},
     u"条件イベント名「E1」が複数あるため、正しく置き換えられません。" + kStop +
         u"\r\nこの名前の条件イベントは 2行目、4行目と9行目 にあります。"
         u"名前が重ならないように変えてから、もう一度実行してください。"},
    {"OverlappingNames", OverlappingNames{u"E1", u"E10", 5, 11},
     u"条件イベント名「E1」が「E10」の一部と重なるため、正しく置き換えられません。" + kStop +
         u"\r\n「E1」は 5行目、「E10」は 11行目の条件イベントです。"
         u"一方の名前がもう一方に含まれないように変えてから、もう一度実行してください。"},
    {"LeftoverMarker", LeftoverMarker{u"■▲●"},
     u"置き換えの目印「■▲●」が新しいファイルに残るため、条件イベント名を正しく置き換えられません"
     u"。" +
         kStop},
    {"LimitExceededWithAStartThatFits", LimitExceeded{{.targets = 3, .highestStart = 9997}},
     u"処理中に条件イベント番号が9999を超えてしまいました。作業を中止します。\r\n"
     u"振り直す条件イベントは 3 個です。開始番号を 9997 以下にすると収まります。"},
    {"LimitExceededWithSubroutinesInTheWay",
     LimitExceeded{{.targets = 10001, .highestStart = std::nullopt, .takenBySubroutines = 2}},
     u"処理中に条件イベント番号が9999を超えてしまいました。作業を中止します。\r\n"
     u"振り直す条件イベントは 10001 個です。開始番号をいくつにしても9999までに収まりません。\r\n"
     u"名前をそのまま残すサブルーチンが CE_ の番号を 2 個使っているため、その番号は飛ばします。"},
    {"InternalError", InternalError{Inconsistency::ChecksDisagree},
     u"内部エラーが発生しました：バイト列の二つの確認が一致しません。"},
    {"OutOfMemory", OutOfMemory{},
     u"メモリが足りません。シナリオファイルが大きすぎる可能性があります。"},
    {"UnforeseenError", UnforeseenError{"vector::reserve"},
     u"内部エラーが発生しました：vector::reserve"},
};

class ProblemWords : public ::testing::TestWithParam<WordsRow> {};

// Compares the whole text, including the \r\n between its lines, so a changed wording in
// describe() needs the same change in its row.
TEST_P(ProblemWords, AreTheKindsOwnText) {
  EXPECT_EQ(describe(GetParam().problem), GetParam().words);
}

// The empty first argument gives the suite no prefix, so a test's name starts with ProblemWords.
// GoogleTest needs the generated names to be unique and made of letters, digits and underscores,
// which limits what a row may be called.
INSTANTIATE_TEST_SUITE_P(, ProblemWords, ::testing::ValuesIn(kWordsRows), test::RowName());

// A warning is the problem's words; a failure follows the failure path's
// head; a run that wrote its file names it; one that wrote none has no box.
TEST(ReportBox, IsWhatTheOutcomeSays) {
  // The parameter type tells the compiler what the braced lists below build, so each call can
  // write a report by its designated members.
  const auto box = [](RunReport report) { return boxOf(report); };
  const std::optional<ReportBox> warning = box({.outcome = RunOutcome::Rejected,
                                                .newFile = {},
                                                .summary = {},
                                                .problem = ScenarioMissing{"a.snr"}});
  // ASSERT ends the test here when there is no box; the lines after it dereference the optional.
  ASSERT_TRUE(warning);
  EXPECT_EQ(warning->text, u"シナリオファイルが存在しません\r\n「a.snr」");
  EXPECT_EQ(warning->icon, MessageIcon::Warning);
  const std::optional<ReportBox> failure =
      box({.outcome = RunOutcome::Failed, .newFile = {}, .summary = {}, .problem = OutOfMemory{}});
  ASSERT_TRUE(failure);
  // The expected text is the fixed head, a line break, then the same words the OutOfMemory row
  // above expects from describe().
  EXPECT_EQ(failure->text,
            u"想定外エラー。残念。\r\nメモリが足りません。シナリオファイルが大きすぎる可能性があり"
            u"ます。");
  EXPECT_EQ(failure->icon, MessageIcon::None);
  const std::optional<ReportBox> success = box(
      {.outcome = RunOutcome::Succeeded, .newFile = "scn/a_rnm.snr", .summary = {}, .problem = {}});
  ASSERT_TRUE(success);
  EXPECT_EQ(success->text,
            u"条件イベントIDを整列させたファイルを生成しました。\r\n新しいファイルは scn/a_rnm.snr "
            u"です。");
  EXPECT_EQ(success->icon, MessageIcon::Information);
  // The outcome alone does not decide: this report differs from the one before it only in its
  // empty newFile, and that is enough for no box.
  EXPECT_FALSE(
      box({.outcome = RunOutcome::Succeeded, .newFile = {}, .summary = {}, .problem = {}}));
}

}  // namespace
}  // namespace rumitaku
