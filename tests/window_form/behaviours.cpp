/*
 * Builds a table of window behaviours as data and plays its rows against a Driver. Functions such
 * as startState and runOutcomes return rows of steps, and behaviours() joins them once, in a fixed
 * order. runBehaviour gives each row a fresh Runner, whose call operators either act on the driver
 * or compare what it reports with the literal expectation. Between steps the Runner remembers the
 * chosen file, the last dialog and how many boxes and modal windows it has accounted for. A check
 * therefore depends on the steps before it: ExpectDialog needs a Browse, and each box has to be
 * checked before the next one appears.
 */
#include "tests/window_form/behaviours.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>

namespace rumitaku::window_test {
namespace {

// A scenario with two events around a subroutine, with CR LF line ends; plain
// ASCII, which code page 932 keeps as it is.
std::string scenario(const std::string& first, const std::string& subroutine,
                     const std::string& second) {
  return "Scenario {\r\n\tTitle\t: window test\r\n}\r\nConditionalEvent {\r\n\t" + first +
         " {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tCall\t: " + subroutine +
         "\r\n\t\t\tNext\t: " + second + "\r\n\t\t}\r\n\t}\r\n\t" + subroutine +
         " {\r\n\t\tSubRoutine\t: YES\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}"
         "\r\n\t" +
         second + " {\r\n\t\tCondition {\r\n\t\t\tAfter\t: " + first +
         "\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n}\r\n";
}

// Unless the subroutine is to be renumbered too, only EV_OPEN and EV_CLOSE count, so this text
// needs two numbers, or three with the check box ticked.
const std::string kOriginal = scenario("EV_OPEN", "SUB_BELL", "EV_CLOSE");

// Ten events: started at 9995, the numbering passes 9999.
std::string tenEvents() {
  // The events are EV_0 to EV_9. From 9995 the first five take 9995 to 9999 and the sixth would
  // need 10000; the highest start that fits all ten is 9999 - 10 + 1 = 9990.
  std::string text = "ConditionalEvent {\r\n";
  for (int i = 0; i < 10; ++i) {
    text += "\tEV_" + std::to_string(i) +
            " {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n";
  }
  return text + "}\r\n";
}

// A file some 300 characters deep below the folder, where no box is wide enough for its path.
const std::u16string& deepFile() {
  // Steps keep only a view of a file name, so the built string has to be static to outlive the
  // table. Fourteen folders of 20 characters, separators included, and a 7-character file name
  // make 287.
  static const std::u16string path = [] {
    std::u16string deep;
    for (int i = 0; i < 14; ++i) deep += u"とても長い名前のシナリオ保管用フォルダ/";
    return deep + u"最終話.snr";
  }();
  return path;
}
const std::u16string& deepOutput() {
  // Drops the four characters of ".snr" and appends the new ending, the same rule
  // Runner::outputPath applies to the chosen file.
  static const std::u16string path = deepFile().substr(0, deepFile().size() - 4) + u"_rnm.snr";
  return path;
}

constexpr std::u16string_view kScene = u"scene.snr";
constexpr std::u16string_view kSceneOutput = u"scene_rnm.snr";

// ExpectBox fills in {path} with the full path of the new file. Both lines end in LF, so the count
// line can be appended directly.
constexpr std::u16string_view kSuccessLines =
    u"条件イベントIDを整列させたファイルを生成しました。\n新しいファイルは {path} です。\n";

// The success box's text: its two lines, then the line that counts what changed.
std::u16string success(std::u16string_view countLine) {
  // With an empty countLine the text ends in LF, which gives showsLines an empty last line.
  // Compared with whole false, that line matches anything, so only the first two lines are
  // checked.
  return std::u16string(kSuccessLines) + std::u16string(countLine);
}

// The window as it opens, and the order in which Tab and Shift+Tab visit its inputs.
std::vector<Behaviour> startState() {
  // Places are 96-DPI pixels, which the Runner scales through the driver before comparing. The
  // closing ExpectQuiet expects no modal window at all, since no step before it opens one.
  return {
      {"OpensWithTheFocusInTheNumberAndItsTextSelected",
       {ExpectFocus{"txtStartNo"}, ExpectSelected{"txtStartNo", u"0000"},
        ExpectChecked{"chkSub", false}, ExpectPath{u""}, ExpectQuiet{}}},
      {"CaptionTextsAndPlacesAsOnTheForm",
       {ExpectCaption{u"ヨルマキ　条件イベントID整列ツール「ルミタク」", {0, 0, 693, 195}},
        ExpectControl{"Label1_3",
                      u"①↓条件イベントIDの開始番号を入力して下さい（最大9999）",
                      {48, 16, 337, 17}},
        ExpectControl{"Label2", u"CE_", {24, 40, 25, 17}},
        ExpectControl{"txtStartNo", u"0000", {48, 39, 33, 18}},
        ExpectControl{"chkSub", u"サブルーチンも置き換える", {144, 40, 177, 17}},
        ExpectControl{"Label1_2",
                      u"②条件イベントID番号を整列させるシナリオを選択してください。",
                      {16, 80, 385, 17}},
        ExpectControl{"cmdBrowse", u"参照", {616, 72, 57, 25}},
        ExpectControl{"lblFilePath", u"", {8, 104, 673, 25}},
        ExpectControl{"cmdWrite", u"ID整列開始！", {8, 152, 137, 25}},
        ExpectControl{
            "Label1_5",
            u"←③このボタンを押すと条件イベントIDを整列させた新しいファイルが生成されます。",
            {160, 160, 433, 17}},
        ExpectControl{"cmdClose", u"閉じる", {616, 152, 57, 25}}}},
      {"TabVisitsTheFiveControlsInOrderAndWrapsAround",
       {Press{Key::Tab}, ExpectFocus{"chkSub"}, Press{Key::Tab}, ExpectFocus{"cmdBrowse"},
        Press{Key::Tab}, ExpectFocus{"cmdWrite"}, Press{Key::Tab}, ExpectFocus{"cmdClose"},
        Press{Key::Tab}, ExpectFocus{"txtStartNo"}}},
      {"BackTabVisitsThemTheOtherWay",
       {Press{Key::BackTab}, ExpectFocus{"cmdClose"}, Press{Key::BackTab}, ExpectFocus{"cmdWrite"},
        Press{Key::BackTab}, ExpectFocus{"cmdBrowse"}, Press{Key::BackTab}, ExpectFocus{"chkSub"},
        Press{Key::BackTab}, ExpectFocus{"txtStartNo"}}},
  };
}

// Whatever way text comes into the number field, it replaces the selected
// default, is made plain as a run reads it, and stops at four characters.
std::vector<Behaviour> numberInput() {
  // The text is viewed, not copied. The views point at string literals, so the steps made from a
  // row stay valid after the local array is gone.
  struct Row {
    const char* name;
    enum { Typed, Committed, Pasted } way;
    std::u16string_view text;
    std::u16string_view shown;
  };
  // The line-end rows fix the order of the two rules: if "12\r\n34\n" were cut to four characters
  // first, only "12" would be left, whereas dropping the line ends first leaves "1234".
  const Row rows[] = {
      {"TypingReplacesTheSelectedDefault", Row::Typed, u"12", u"12"},
      {"TypingStopsAtFourCharactersOfAnyKind", Row::Typed, u"ab1-xyz", u"ab1-"},
      {"TypingStopsAtFourDigits", Row::Typed, u"12345", u"1234"},
      {"CommittedFullWidthDigitsAreMadePlain", Row::Committed, u"９８", u"98"},
      {"CommittedFullWidthDigitsStopAtFour", Row::Committed, u"１２３４５", u"1234"},
      {"PastedTabIsDropped", Row::Pasted, u"5\t6", u"56"},
      {"PastedLineEndsAreDroppedBeforeTheLimit", Row::Pasted, u"12\r\n34\n", u"1234"},
      {"PastedWindowsLineEndsAreDroppedBeforeTheLimit", Row::Pasted, u"12\r\n34\r\n", u"1234"},
      {"PastedFullWidthDigitsAreMadePlain", Row::Pasted, u"１２３４", u"1234"},
      {"PastedOtherTextStays", Row::Pasted, u"ab９", u"ab9"},
      {"PasteStopsAtFourCharacters", Row::Pasted, u"98765", u"9876"},
  };
  std::vector<Behaviour> table;
  for (const Row& row : rows) {
    // Step is a variant, so assigning Commit or Paste replaces the Type put in as the default.
    Step input = Type{row.text};
    if (row.way == Row::Committed) input = Commit{row.text};
    if (row.way == Row::Pasted) input = Paste{row.text};
    table.push_back({row.name, {input, ExpectText{"txtStartNo", row.shown}}});
  }
  return table;
}

// Every way into the number field selects its whole text, so that typing
// replaces it; once it has the focus, a click places the caret.
std::vector<Behaviour> fieldFocus() {
  // The routes into the field are Tab and BackTab from both neighbours, a full round of five Tabs,
  // and clicks at either end of the text. Typing "5" over a selected "731" must leave "5" alone,
  // which shows the selection is real. A second click, made while the field already has the focus,
  // must drop the selection.
  return {
      {"TabIntoTheFieldSelectsItsWholeText",
       {Type{u"42"}, Press{Key::Tab}, Press{Key::BackTab}, ExpectSelected{"txtStartNo", u"42"},
        Press{Key::BackTab}, Press{Key::Tab}, ExpectSelected{"txtStartNo", u"42"}, Press{Key::Tab},
        Press{Key::Tab}, Press{Key::Tab}, Press{Key::Tab}, Press{Key::Tab},
        ExpectSelected{"txtStartNo", u"42"}}},
      {"ClickIntoTheFieldSelectsItsWholeTextThenClicksEdit",
       {Type{u"731"}, Press{Key::Tab}, Click{"txtStartNo", Spot::FirstCharacter},
        ExpectSelected{"txtStartNo", u"731"}, Type{u"5"}, ExpectText{"txtStartNo", u"5"},
        Press{Key::Tab}, Click{"txtStartNo", Spot::BehindText}, ExpectSelected{"txtStartNo", u"5"},
        Click{"txtStartNo", Spot::FirstCharacter}, ExpectCaret{"txtStartNo"}}},
      {"FirstClickAfterOpeningKeepsTheSelection",
       {Click{"txtStartNo", Spot::BehindText}, ExpectSelected{"txtStartNo", u"0000"}, Type{u"1234"},
        ExpectText{"txtStartNo", u"1234"}, Click{"txtStartNo", Spot::FirstCharacter},
        ExpectCaret{"txtStartNo"}}},
  };
}

// No button is the default or the cancel one: Enter and Esc do nothing
// wherever the focus is, reached by Tab as a user reaches it.
std::vector<Behaviour> enterAndEsc() {
  // Here tabs is the number of Tab presses from the opening focus, which is txtStartNo, so it has
  // to follow the tab order checked in startState.
  struct Focused {
    const char* name;
    std::string_view control;
    int tabs;
  };
  const Focused focused[] = {{"InNumber", "txtStartNo", 0},
                             {"OnCheckBox", "chkSub", 1},
                             {"OnBrowseButton", "cmdBrowse", 2},
                             {"OnStartButton", "cmdWrite", 3},
                             {"OnCloseButton", "cmdClose", 4}};
  struct Pressed {
    const char* name;
    Key key;
  };
  const Pressed keys[] = {{"Return", Key::Return}, {"Escape", Key::Escape}};
  std::vector<Behaviour> table;
  // Joins the names, for example "Return" and "OnCloseButton" to "ReturnOnCloseButtonDoesNothing".
  const auto add = [&](const Focused& at, const Pressed& key) {
    Behaviour row{std::string(key.name) + at.name + "DoesNothing", {}};
    for (int i = 0; i < at.tabs; ++i) row.steps.emplace_back(Press{Key::Tab});
    // The focus is checked before the key as well, so that a wrong tab order is not taken for an
    // effect of the key. ExpectQuiet notices a closed window or an opened box; the later checks
    // notice a moved focus, a changed number, a ticked box or a chosen file.
    row.steps.insert(row.steps.end(), {ExpectFocus{at.control}, Press{key.key}, ExpectQuiet{},
                                       ExpectFocus{at.control}, ExpectText{"txtStartNo", u"0000"},
                                       ExpectChecked{"chkSub", false}, ExpectPath{u""}});
    table.push_back(std::move(row));
  };
  // Five places with two keys each give ten rows; the keypad's Enter in the number field makes the
  // eleventh.
  for (const Focused& at : focused) {
    for (const Pressed& key : keys) add(at, key);
  }
  add(focused[0], {"KeypadEnter", Key::KeypadEnter});
  return table;
}

std::vector<Behaviour> spaceKey() {
  // Space stands in for Start here, so the Runner does not count the box as an expected modal
  // window. An ExpectQuiet after that ExpectBox would fail; the check-box row opens nothing and
  // can end with one.
  return {
      {"SpacePressesTheFocusedButton",
       {Press{Key::Tab}, Press{Key::Tab}, Press{Key::Tab}, ExpectFocus{"cmdWrite"},
        Press{Key::Space},
        ExpectBox{u"シナリオファイルを指定してください", true, BoxIcon::Warning}}},
      {"SpaceTicksTheFocusedCheckBox",
       {Press{Key::Tab}, ExpectFocus{"chkSub"}, Press{Key::Space}, ExpectChecked{"chkSub", true},
        Press{Key::Space}, ExpectChecked{"chkSub", false}, ExpectQuiet{}}},
  };
}

// 参照 and the open-file dialog behind it.
std::vector<Behaviour> browse() {
  using Answer = DialogAnswer::Kind;
  // These rows start no run, so the contents of the files do not matter; the files only have to
  // exist for the dialog to take them.
  const WriteFile first{u"第一話.snr", "x\r\n"};
  const WriteFile second{u"second.snr", "x\r\n"};
  // A second choice replaces the first, while a cancelled dialog or a missing file leaves the
  // label as it was. ExpectDialog compares only the file name of the offer, not its folder.
  return {
      {"DialogHasTheFormsTitleAndFilter",
       {Browse{Answer::Cancel},
        ExpectDialog{u"snrファイルを選択してください。", u"ヨルマキシナリオファイル(*.snr)", u""}}},
      {"ChosenFileIsShownWithItsFullPath",
       {first, second, Browse{Answer::Choose, first.name}, ExpectPath{first.name},
        Browse{Answer::Choose, second.name}, ExpectPath{second.name}}},
      {"CancelAtStartLeavesTheLabelEmpty", {first, Browse{Answer::Cancel}, ExpectPath{u""}}},
      {"CancelKeepsTheEarlierChoice",
       {first, Browse{Answer::Choose, first.name}, Browse{Answer::Cancel}, ExpectPath{first.name}}},
      {"NextBrowseOffersTheLastChoice",
       {first, second, Browse{Answer::Choose, first.name}, Browse{Answer::AcceptOffered},
        ExpectDialog{u"snrファイルを選択してください。", u"ヨルマキシナリオファイル(*.snr)",
                     first.name},
        ExpectPath{first.name}}},
      {"MissingFileIsNotTaken", {Browse{Answer::ChooseMissing, u"無い.snr"}, ExpectPath{u""}}},
  };
}

// Every end of a run started with the start button: its box word for word,
// its icon, the cursor it is shown under (the busy one only for the limit,
// found while busy), the normal cursor afterwards, and the file it leaves.
std::vector<Behaviour> runOutcomes() {
  // The steps are shared by many rows; each row gets its own copy, and the bytes are copied with
  // it.
  const WriteFile scene{kScene, kOriginal};
  // A run that ends in a warning must not leave a new file behind; nullopt means the file is
  // absent.
  const ExpectFile noOutput{kSceneOutput, std::nullopt};
  // The field holds four characters, so 10000 cannot be typed in digits; "1e4" reaches it, and
  // "9e99" goes far beyond the integers. From 9999 the second of two events would need 10000,
  // hence the advice 9999 - 2 + 1 = 9998. In code page 932 the byte 0x82 opens a two-byte
  // character, and 0x20 cannot be its second byte.
  return {
      {"NoFileChosen",
       {Start{}, ExpectBox{u"シナリオファイルを指定してください", true, BoxIcon::Warning}}},
      {"StartNumberBelowZero",
       {scene, Choose{kScene}, Type{u"-1"}, Start{},
        ExpectBox{u"開始番号を0から9999の間に設定してください", true, BoxIcon::Warning}, noOutput}},
      {"StartNumberAbove9999",
       {scene, Choose{kScene}, Type{u"1e4"}, Start{},
        ExpectBox{u"開始番号を0から9999の間に設定してください", true, BoxIcon::Warning}, noOutput}},
      {"FileGoneSinceItWasChosen",
       {scene, Choose{kScene}, RemoveFile{kScene}, Start{},
        ExpectBox{u"シナリオファイルが存在しません\n「{chosen}」", true, BoxIcon::Warning},
        noOutput}},
      {"NumberingPasses9999",
       {scene, Choose{kScene}, Type{u"9999"}, Start{},
        ExpectBox{u"処理中に条件イベント番号が9999を超えてしまいました。作業を中止します。\n"
                  u"振り直す条件イベントは 2 個です。開始番号を 9998 以下にすると収まります。",
                  true, BoxIcon::Warning, true},
        noOutput}},
      {"NumberingPasses9999AtTheSixthOfTenEvents",
       {WriteFile{kScene, tenEvents()}, Choose{kScene}, Type{u"9995"}, Start{},
        ExpectBox{u"処理中に条件イベント番号が9999を超えてしまいました。作業を中止します。\n"
                  u"振り直す条件イベントは 10 個です。開始番号を 9990 以下にすると収まります。",
                  true, BoxIcon::Warning, true},
        noOutput}},
      {"BytesThatAreNoShiftJis",
       {WriteFile{kScene, "\x82\x20\r\n"}, Choose{kScene}, Start{},
        ExpectBox{
            u"シナリオファイルの1行目に、シフトJIS（コードページ932）の文字として読めないバイト列",
            false, BoxIcon::Warning},
        noOutput}},
      {"StartNumberBeyondTheIntegersIsAFailure",
       {scene, Choose{kScene}, Type{u"9e99"}, Start{},
        ExpectBox{u"想定外エラー。残念。\n", false, BoxIcon::None}, noOutput}},
      {"BrokenScenarioIsAFailure",
       {WriteFile{kScene, "ConditionalEvent {\r\n{\r\nCondition {\r\nLogic\r\n"}, Choose{kScene},
        Start{}, ExpectBox{u"想定外エラー。残念。\n", false, BoxIcon::None}}},
      {"SuccessWithoutEventsSaysNoneWasFound",
       {WriteFile{kScene, "Scenario {\r\n}\r\n"}, Choose{kScene}, Start{},
        ExpectBox{success(u"条件イベントが見つからなかったため、IDは1つも変わっていません。"), true,
                  BoxIcon::Information},
        ExpectFile{kSceneOutput, "Scenario {\r\n}\r\n"}}},
  };
}

// Whole runs through the dialog: the new file beside the old one, and the box
// that names it, with the console's count line and the details of each event.
std::vector<Behaviour> wholeRuns() {
  using Answer = DialogAnswer::Kind;
  // The original is also compared after the first two runs, which shows that the output goes to a
  // new file only.
  const WriteFile scene{kScene, kOriginal};
  // Numbers go out in file order, and a subroutine that keeps its name uses none: from 1 the
  // events become 0001 and 0002, with SUB_BELL untouched. With the box ticked and a start of 7
  // they become 0007, 0008 and 0009. In the third row the first box has to be checked before the
  // second Start, because ExpectBox accepts exactly one unchecked box. The false before each
  // details text is busyCursor.
  return {
      {"SubroutineKeepsItsName",
       {scene, Type{u"1"}, Browse{Answer::Choose, kScene}, ExpectPath{kScene}, Start{},
        ExpectBox{
            success(u"条件イベント 2 個を CE_0001〜CE_0002 に振り直しました"
                    u"（名前をそのまま残したサブルーチン 1 個）。"),
            true, BoxIcon::Information, false,
            u"EV_OPEN → CE_0001（2 か所：行 5, 22）\nEV_CLOSE → CE_0002（2 か所：行 10, 20）\n"
            u"名前をそのまま残したサブルーチン：\nSUB_BELL（そのまま）"},
        ExpectFile{kSceneOutput, scenario("CE_0001", "SUB_BELL", "CE_0002")},
        ExpectFile{kScene, kOriginal}}},
      {"SubroutineRenumberedToo",
       {scene, Type{u"0007"}, Click{"chkSub"}, ExpectChecked{"chkSub", true},
        Browse{Answer::Choose, kScene}, Start{},
        ExpectBox{success(u"条件イベント 3 個を CE_0007〜CE_0009 に振り直しました"
                          u"（名前をそのまま残したサブルーチン 0 個）。"),
                  true, BoxIcon::Information, false,
                  u"EV_OPEN → CE_0007（2 か所：行 5, 22）\nSUB_BELL → CE_0008（2 か所：行 9, 13）\n"
                  u"EV_CLOSE → CE_0009（2 か所：行 10, 20）"},
        ExpectFile{kSceneOutput, scenario("CE_0007", "CE_0008", "CE_0009")},
        ExpectFile{kScene, kOriginal}}},
      {"SecondRunSaysItReplacedTheFirstOnesFile",
       {scene, Choose{kScene}, Start{},
        ExpectBox{
            success(u""), false, BoxIcon::Information, false,
            u"EV_OPEN → CE_0000（2 か所：行 5, 22）\nEV_CLOSE → CE_0001（2 か所：行 10, 20）\n"
            u"名前をそのまま残したサブルーチン：\nSUB_BELL（そのまま）"},
        ExpectFile{kSceneOutput, scenario("CE_0000", "SUB_BELL", "CE_0001")}, Start{},
        ExpectBox{
            success(u""), false, BoxIcon::Information, false,
            u"同じ名前の古いファイルを置き換えました。\nEV_OPEN → CE_0000（2 か所：行 5, 22）\n"
            u"EV_CLOSE → CE_0001（2 か所：行 10, 20）\n名前をそのまま残したサブルーチン：\n"
            u"SUB_BELL（そのまま）"}}},
      // Every box is checked to lie on the screen; this one's path would not fit it unbroken.
      {"BoxNamingALongPathBreaksItAndStaysOnTheScreen",
       {WriteFile{deepFile(), kOriginal}, Choose{deepFile()}, Start{},
        ExpectBox{success(u"条件イベント 2 個を CE_0000〜CE_0001 に振り直しました"
                          u"（名前をそのまま残したサブルーチン 1 個）。"),
                  true, BoxIcon::Information},
        ExpectFile{deepOutput(), scenario("CE_0000", "SUB_BELL", "CE_0001")}}},
  };
}

// The checks ---------------------------------------------------------------

std::string narrow(std::u16string_view text) {
  // Turns UTF-16 into UTF-8, so that Japanese text can be read in a failure message and compared
  // as plain strings.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. The length test keeps a high surrogate at the very end from reading past the text.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    // The size of the code point decides between one and four bytes. U+6761, for instance, takes
    // the three-byte branch and becomes E6 9D A1.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Gives one line more than there are LFs: an empty text is one empty line, and a text ending in LF
// has an empty last line.
std::vector<std::u16string> linesOf(std::u16string_view text) {
  std::vector<std::u16string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(u'\n', start);
    // On the last line end is npos; the count is then larger than what is left, and substr stops
    // at the end of the text.
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::u16string_view::npos) return lines;
    start = end + 1;
  }
}

// Each expected line is one shown line or several, broken where it did not fit;
// short of whole, the last expected line need only begin its shown ones.
bool showsLines(std::u16string_view shown, std::u16string_view expected, bool whole) {
  const std::vector<std::u16string> box = linesOf(shown);
  const std::vector<std::u16string> lines = linesOf(expected);
  std::size_t next = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Takes shown lines until they are at least as long as the expected one, so "abcdef" matches a
    // box showing "abc" and "def". A break may neither drop nor add a character. An expected empty
    // line takes no shown line, so a whole text can hold no blank lines.
    std::u16string joined;
    while (next < box.size() && joined.size() < lines[i].size()) joined += box[next++];
    // Anything the box shows after this beginning is ignored.
    if (!whole && i + 1 == lines.size()) return joined.starts_with(lines[i]);
    if (joined != lines[i]) return false;
  }
  // Every shown line must have been used; an extra one at the end fails the whole comparison.
  return next == box.size();
}

// Replaces the first occurrence only, and returns the text unchanged when the mark is not in it.
std::u16string replaced(std::u16string_view text, std::u16string_view mark,
                        std::u16string_view by) {
  std::u16string out(text);
  if (const std::size_t at = out.find(mark); at != std::u16string::npos) {
    out.replace(at, mark.size(), by);
  }
  return out;
}

// The table writes folders with "/", while the result is compared as text with the path the window
// shows, so the separators are changed to the platform's own.
std::filesystem::path inFolder(Driver& driver, std::u16string_view name) {
  std::filesystem::path path = driver.folder() / std::filesystem::path(name);
  return path.make_preferred();
}

// An unreadable or absent file gives nullopt, an empty one an empty string, so ExpectFile can tell
// them apart. Binary mode keeps CR LF as it is on disk.
std::optional<std::string> bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* iconName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Warning:
      return "Warning";
    case BoxIcon::Information:
      return "Information";
    case BoxIcon::None:
      break;
  }
  return "None";
}

// Runs the steps; the state the checks need between them.
class Runner {
 public:
  // The driver is held by reference and has to outlive the Runner. Each alternative of Step needs
  // its own call operator below; std::visit does not compile while one is lacking.
  explicit Runner(Driver& driver) : driver_(driver) {}

  void operator()(const Type& step) { driver_.type(step.text); }
  void operator()(const Commit& step) { driver_.commit(step.text); }
  void operator()(const Paste& step) { driver_.paste(step.text); }
  void operator()(const Press& step) { driver_.press(step.key); }
  void operator()(const Click& step) { driver_.click(step.control, step.spot); }
  void operator()(const WriteFile& step) {
    const std::filesystem::path path = inFolder(driver_, step.name);
    // Needed for names with folders in them, such as the one from deepFile.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(step.bytes.data(), static_cast<std::streamsize>(step.bytes.size()));
    // Closing before the check flushes the buffer, so a write that fails only then is noticed too.
    out.close();
    ASSERT_TRUE(out.good()) << narrow(step.name);
  }
  void operator()(const RemoveFile& step) {
    // remove returns false when there was nothing to remove, which would make the row's premise
    // wrong, so that is fatal.
    ASSERT_TRUE(std::filesystem::remove(inFolder(driver_, step.name))) << narrow(step.name);
  }
  void operator()(const Browse& step) {
    DialogAnswer answer{step.answer, {}};
    if (!step.name.empty()) answer.path = inFolder(driver_, step.name);
    // Only Choose updates the remembered file. A cancelled or refused dialog keeps the earlier
    // choice, and AcceptOffered relies on the offer being the last one chosen.
    if (step.answer == DialogAnswer::Kind::Choose) chosen_ = answer.path;
    dialog_ = driver_.browse(answer);
    EXPECT_TRUE(dialog_.has_value()) << "no file dialog opened";
    // A dialog is a modal window the row asked for, so it must not count against a later
    // ExpectQuiet.
    ++modalsExpected_;
  }
  void operator()(const Choose& step) {
    const std::filesystem::path path = inFolder(driver_, step.name);
    // No dialog opens on this way, so modalsExpected_ stays as it is.
    chosen_ = path;
    driver_.choose(path);
  }
  void operator()(const Start&) {
    driver_.start();
    // Counts on one message box for each run, whether it succeeds or fails.
    ++modalsExpected_;
  }

  void operator()(const ExpectCaption& step) {
    EXPECT_EQ(narrow(driver_.caption()), narrow(step.caption));
    EXPECT_EQ(driver_.clientArea(), scaled(step.clientArea));
  }
  void operator()(const ExpectControl& step) {
    EXPECT_EQ(narrow(driver_.text(step.control)), narrow(step.text)) << step.control;
    EXPECT_EQ(driver_.place(step.control), scaled(step.place)) << step.control;
  }
  void operator()(const ExpectText& step) {
    EXPECT_EQ(narrow(driver_.text(step.control)), narrow(step.text)) << step.control;
  }
  void operator()(const ExpectSelected& step) {
    EXPECT_EQ(driver_.focused(), step.control);
    EXPECT_EQ(narrow(driver_.selectedText(step.control)), narrow(step.text)) << step.control;
    // The selection equals the field's whole text only if both match the expected one; a partial
    // selection fails here.
    EXPECT_EQ(narrow(driver_.text(step.control)), narrow(step.text))
        << step.control << ": the whole text";
  }
  void operator()(const ExpectCaret& step) {
    EXPECT_EQ(driver_.focused(), step.control);
    EXPECT_TRUE(driver_.hasCaret(step.control)) << step.control << ": still selected";
  }
  void operator()(const ExpectChecked& step) {
    EXPECT_EQ(driver_.checked(step.control), step.checked) << step.control;
  }
  void operator()(const ExpectFocus& step) { EXPECT_EQ(driver_.focused(), step.control); }
  void operator()(const ExpectPath& step) {
    // An empty name stands for an empty label; passed through inFolder it would give the folder's
    // path instead.
    const std::u16string expected =
        step.name.empty() ? std::u16string() : inFolder(driver_, step.name).u16string();
    EXPECT_EQ(narrow(driver_.pathShown()), narrow(expected));
  }
  void operator()(const ExpectDialog& step) {
    // Fatal, because the lines below read the dialog; the filter count is asserted for the same
    // reason before the first filter is read.
    ASSERT_TRUE(dialog_.has_value());
    EXPECT_EQ(narrow(dialog_->title), narrow(step.title));
    ASSERT_EQ(dialog_->filters.size(), 1u);
    EXPECT_EQ(narrow(dialog_->filters[0]), narrow(step.filter));
    EXPECT_EQ(narrow(dialog_->offered.filename().u16string()), narrow(step.offered));
  }
  void operator()(const ExpectBox& step);
  void operator()(const ExpectFile& step) {
    // An expected nullopt matches only when the file could not be opened, so the same comparison
    // checks contents and absence.
    const std::optional<std::string> bytes = bytesOf(inFolder(driver_, step.name));
    EXPECT_EQ(bytes, step.bytes) << narrow(step.name);
  }
  void operator()(const ExpectQuiet&) {
    EXPECT_TRUE(driver_.windowOpen());
    // The total since the window was shown must equal the dialogs and runs the row asked for, so
    // earlier Browse and Start steps do no harm.
    EXPECT_EQ(driver_.modalsOpened(), modalsExpected_) << "a key opened a dialog or a box";
  }

 private:
  Rect scaled(const Rect& rect) const {
    // Each length goes through the driver by itself, so the expectation is rounded the way the
    // driver rounds.
    return {driver_.scaled(rect.left), driver_.scaled(rect.top), driver_.scaled(rect.width),
            driver_.scaled(rect.height)};
  }
  // The new file beside the chosen one.
  std::u16string outputPath() const {
    const std::u16string chosen = chosen_.u16string();
    // "scene.snr" becomes "scene_rnm.snr". Before a file is chosen the path is empty, and without
    // the length test size() - 4 would wrap around to a huge number.
    return chosen.size() < 4 ? chosen : chosen.substr(0, chosen.size() - 4) + u"_rnm.snr";
  }

  Driver& driver_;
  // Holds what the last Browse saw, and is replaced by each further one.
  std::optional<DialogSeen> dialog_;
  std::filesystem::path chosen_;
  // Also the index of the next box to check in the driver's list, which grows over the whole row.
  std::size_t boxesChecked_ = 0;
  int modalsExpected_ = 0;
};

void Runner::operator()(const ExpectBox& step) {
  const std::vector<BoxSeen> boxes = driver_.boxes();
  // Fails both when no box came and when more than one did, so a row cannot pass over a box and
  // check a later one.
  ASSERT_EQ(boxes.size(), boxesChecked_ + 1) << "one box after the last one checked";
  const BoxSeen& box = boxes[boxesChecked_++];
  EXPECT_EQ(narrow(box.title), "ルミタク");
  const std::u16string expected =
      replaced(replaced(step.text, u"{path}", outputPath()), u"{chosen}", chosen_.u16string());
  EXPECT_TRUE(showsLines(box.text, expected, step.whole))
      << "shown:\n"
      << narrow(box.text) << "\nexpected" << (step.whole ? "" : " to begin") << ":\n"
      << narrow(expected);
  // The names make a failure readable. One side is a std::string so that the characters are
  // compared, not two pointers.
  EXPECT_EQ(iconName(box.icon), std::string(iconName(step.icon)));
  EXPECT_EQ(box.busyCursor, step.busyCursor) << "the wait cursor while the box showed";
  EXPECT_TRUE(box.onScreen) << "the box reaches past the screen";
  // This asks for the cursor as it is now, after the run, unlike box.busyCursor, which was
  // recorded while the box was open.
  EXPECT_FALSE(driver_.busyCursor()) << "the wait cursor stayed after the box";
  // Skipped when the row expects no details or the driver cannot read them.
  if (step.details && box.details) {
    EXPECT_EQ(narrow(*box.details), narrow(*step.details));
  }
}

}  // namespace

const std::vector<Behaviour>& behaviours() {
  // Built on the first call and kept to the end of the program, so the returned reference stays
  // valid.
  static const std::vector<Behaviour> table = [] {
    std::vector<Behaviour> all;
    // The list holds function pointers, so each part has to take no arguments and return a vector
    // of Behaviour. Their order here is the order of the rows.
    for (auto part : {startState, numberInput, fieldFocus, enterAndEsc, spaceKey, browse,
                      runOutcomes, wholeRuns}) {
      std::vector<Behaviour> rows = part();
      all.insert(all.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    }
    return all;
  }();
  return table;
}

void runBehaviour(Driver& driver, const Behaviour& behaviour) {
  // The counters start at zero, so the driver has to come with a newly shown window whose own
  // counts of boxes and modal windows start there too.
  Runner runner(driver);
  for (std::size_t i = 0; i < behaviour.steps.size(); ++i) {
    // Lives for one pass of the loop, so a failure names only the step it happened in, counted
    // from 1.
    SCOPED_TRACE("step " + std::to_string(i + 1) + " of " + behaviour.name);
    std::visit(runner, behaviour.steps[i]);
    // A failed ASSERT only leaves the call operator it stands in, so the row is ended here. After
    // a failed EXPECT the remaining steps still run.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// GoogleTest finds this by the namespace of Behaviour and prints the row's name instead of its raw
// bytes.
void PrintTo(const Behaviour& behaviour, std::ostream* out) { *out << behaviour.name; }

}  // namespace rumitaku::window_test
