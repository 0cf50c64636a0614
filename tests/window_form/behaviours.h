// What both windows must do, written once as data: a behaviour is a name and
// steps (keys, clicks, a file chosen, a run started) mixed with checks of what
// the window shows after them. Each toolkit's suite implements Driver over a
// new, shown, active window and runs every row of behaviours() through
// runBehaviour; what only one toolkit has stays in that toolkit's own suite.
//
// The expectations are literal, written from the form as drawn: controls by
// their names on the form, texts, 96-DPI pixels, message texts word for word.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rumitaku::window_test {

// The message box icons the form shows.
enum class BoxIcon { None, Warning, Information };

enum class Key { Tab, BackTab, Return, KeypadEnter, Escape, Space };

// Where in a text field a click lands: on its first character, or behind its text.
enum class Spot { FirstCharacter, BehindText };

struct Rect {
  int left;
  int top;
  int width;
  int height;
  bool operator==(const Rect&) const = default;
};

// A run's message box, as the window showed it.
struct BoxSeen {
  std::u16string title;
  std::u16string text;  // its lines ended by LF alone, as broken to fit the box
  BoxIcon icon = BoxIcon::None;
  bool busyCursor = false;  // the wait cursor showed while the box was open
  bool onScreen = false;    // the whole box lay within the screen's work area
  // What its details show on asking; nothing where the driver cannot read them.
  std::optional<std::u16string> details;
};

// The open-file dialog, as it showed on opening.
struct DialogSeen {
  std::u16string title;
  std::vector<std::u16string> filters;  // the descriptions in its filter list
  std::filesystem::path offered;        // the file it offers (a name or a path), or empty
};

// How the next open-file dialog is answered.
struct DialogAnswer {
  enum class Kind {
    Choose,         // the file's full path typed into the name field, then opened
    ChooseMissing,  // the same with a file that is not there: the dialog refuses it and
                    // stays open (the driver checks that), then is cancelled
    Cancel,
    AcceptOffered,  // opened with what it offers, nothing typed
  };
  Kind kind = Kind::Cancel;
  std::filesystem::path path;  // for Choose and ChooseMissing
};

// The window under test, as one toolkit drives and reads it. Control names are
// the form's (txtStartNo, chkSub, cmdBrowse, cmdWrite, cmdClose, lblFilePath,
// Label2, Label1_2, Label1_3, Label1_5); an unknown name fails the test.
class Driver {
 public:
  virtual ~Driver() = default;

  // A scratch folder of the test's own, where the row's files are written.
  virtual std::filesystem::path folder() const = 0;

  // Keys and characters go to whichever control has the focus.
  virtual void type(std::u16string_view text) = 0;    // keys of plain characters
  virtual void commit(std::u16string_view text) = 0;  // as the input method commits it
  virtual void paste(std::u16string_view text) = 0;   // the clipboard's text, then Ctrl+V
  virtual void press(Key key) = 0;
  virtual void click(std::string_view control, Spot spot) = 0;
  // Clicks cmdBrowse and answers the dialog; what it showed, once it opened.
  virtual std::optional<DialogSeen> browse(const DialogAnswer& answer) = 0;
  // Chooses a file as the dialog would, without it.
  virtual void choose(const std::filesystem::path& path) = 0;
  // Clicks cmdWrite; returns once the run has ended.
  virtual void start() = 0;

  virtual std::u16string caption() = 0;
  virtual Rect clientArea() = 0;  // in the window's pixels, its left and top 0
  virtual Rect place(std::string_view control) = 0;
  // A length of the form's 96-DPI pixels in the window's pixels.
  virtual int scaled(int pixels96) = 0;
  virtual std::u16string text(std::string_view control) = 0;
  virtual std::u16string selectedText(std::string_view control) = 0;
  virtual bool hasCaret(std::string_view control) = 0;  // focus in it, nothing selected
  virtual bool checked(std::string_view control) = 0;
  virtual std::string focused() = 0;  // the control with the focus, or ""
  // The path lblFilePath shows (the table's paths are short enough to show whole).
  virtual std::u16string pathShown() = 0;
  virtual bool windowOpen() = 0;
  virtual bool busyCursor() = 0;
  // Modal windows (boxes, dialogs) opened since the window was shown; the
  // driver closes each: a box with its OK button, an unasked-for dialog cancelled.
  virtual int modalsOpened() = 0;
  // Every message box shown since the window was shown, in order.
  virtual std::vector<BoxSeen> boxes() = 0;
};

// Steps that act.
struct Type {
  std::u16string_view text;
};
struct Commit {
  std::u16string_view text;
};
struct Paste {
  std::u16string_view text;
};
struct Press {
  Key key;
};
struct Click {
  std::string_view control;
  Spot spot = Spot::FirstCharacter;
};
struct WriteFile {  // into the folder, the folders on its way made
  std::u16string_view name;
  std::string bytes;
};
struct RemoveFile {
  std::u16string_view name;
};
struct Browse {
  DialogAnswer::Kind answer;
  std::u16string_view name = {};  // in the folder, for Choose and ChooseMissing
};
struct Choose {
  std::u16string_view name;
};
struct Start {};

// Steps that check.
struct ExpectCaption {
  std::u16string_view caption;
  Rect clientArea;
};
struct ExpectControl {  // its text and its place at 96 DPI
  std::string_view control;
  std::u16string_view text;
  Rect place;
};
struct ExpectText {
  std::string_view control;
  std::u16string_view text;
};
struct ExpectSelected {  // the focus in it, this text selected
  std::string_view control;
  std::u16string_view text;
};
struct ExpectCaret {
  std::string_view control;
};
struct ExpectChecked {
  std::string_view control;
  bool checked;
};
struct ExpectFocus {
  std::string_view control;
};
struct ExpectPath {  // the file of the folder, or no name for an empty label
  std::u16string_view name;
};
struct ExpectDialog {  // the last browse's dialog
  std::u16string_view title;
  std::u16string_view filter;
  std::u16string_view offered;  // the file name it offered, or empty
};
// The next box; {path} stands for the new file's full path, {chosen} for the chosen file's.
struct ExpectBox {
  std::u16string text;
  bool whole;  // the whole text, each of these lines one or more of the box's; else its start
  BoxIcon icon;
  bool busyCursor = false;
  std::optional<std::u16string> details = std::nullopt;
};
struct ExpectFile {  // a file of the folder with these bytes, or none with nullopt
  std::u16string_view name;
  std::optional<std::string> bytes;
};
struct ExpectQuiet {};  // the window open and nothing modal opened so far

using Step = std::variant<Type, Commit, Paste, Press, Click, WriteFile, RemoveFile, Browse, Choose,
                          Start, ExpectCaption, ExpectControl, ExpectText, ExpectSelected,
                          ExpectCaret, ExpectChecked, ExpectFocus, ExpectPath, ExpectDialog,
                          ExpectBox, ExpectFile, ExpectQuiet>;

struct Behaviour {
  std::string name;
  std::vector<Step> steps;
};

// Every behaviour both windows share.
const std::vector<Behaviour>& behaviours();

// Runs the steps in order against the driver; a failed check fails the
// current test and names the step.
void runBehaviour(Driver& driver, const Behaviour& behaviour);

// Readable test names and failure messages.
void PrintTo(const Behaviour& behaviour, std::ostream* out);

}  // namespace rumitaku::window_test
