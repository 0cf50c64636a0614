#include "window/qt/command_line.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "window/form/form.h"
#include "window/qt/handed_files.h"

namespace rumitaku::qt {
namespace {

// The options that QApplication and its X platform take out of the arguments
// themselves, by their documented names; the first ones take a value.
const char* const kQtValueOptions[] = {"platform",
                                       "platformpluginpath",
                                       "platformtheme",
                                       "plugin",
                                       "qwindowgeometry",
                                       "geometry",
                                       "qwindowicon",
                                       "icon",
                                       "qwindowtitle",
                                       "title",
                                       "session",
                                       "style",
                                       "stylesheet",
                                       "display",
                                       "name",
                                       "visual",
                                       "qmljsdebugger"};
const char* const kQtFlagOptions[] = {"reverse",     "widgetcount", "sync",
                                      "testability", "nograb",      "dograb"};

// Columns on a terminal: the wide (CJK) characters take two.
int columnsOf(const QString& text) {
  int columns = 0;
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                      (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                      (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                      (code >= 0xFFE0 && code <= 0xFFE6);
    columns += wide ? 2 : 1;
  }
  return columns;
}

// The program's options with texts of its own (Qt's help option would bring
// English ones); the usage line is Qt's, in Japanese once its translation is loaded.
// Qt's own options are known too, unlisted, so that they are told from unknown
// ones before there is an application, and so without a display.
class Options {
 public:
  Options() {
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.setApplicationDescription(QString::fromStdU16String(std::u16string(form::kCaption)));
    parser_.addOption(help_);
    parser_.addOption(version_);
    for (const char* name : kQtValueOptions) addQtOption(name, true);
    for (const char* name : kQtFlagOptions) addQtOption(name, false);
    parser_.addPositionalArgument(kArgumentName, kArgumentDescription,
                                  QStringLiteral("[ファイル…]"));
  }
  bool parse(const QStringList& arguments) { return parser_.parse(arguments); }
  bool asksOnlyTheConsole() const { return parser_.isSet(help_) || parser_.isSet(version_); }
  bool asksForTheVersionOnly() const { return parser_.isSet(version_) && !parser_.isSet(help_); }
  QString helpText() const { return withTheArgumentAligned(parser_.helpText()); }
  QStringList unknownOptionNames() const { return parser_.unknownOptionNames(); }

 private:
  void addQtOption(const char* name, bool takesValue) {
    QCommandLineOption option(QString::fromLatin1(name));
    if (takesValue) option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser_.addOption(option);
  }
  // Qt pads the argument's name by its count of characters, but ファイル takes
  // two columns a character: its line is set again at the options' column.
  QString withTheArgumentAligned(const QString& help) const {
    QStringList lines = help.split(QLatin1Char('\n'));
    const QString& anOption = help_.description();
    qsizetype column = -1;
    for (const QString& line : lines) {
      if (line.endsWith(anOption)) column = line.size() - anOption.size();
    }
    for (QString& line : lines) {
      if (column < 0 || !line.endsWith(kArgumentDescription)) continue;
      const QString name = QStringLiteral("  ") + kArgumentName;
      const qsizetype blanks = std::max<qsizetype>(1, column - columnsOf(name));
      line = name + QString(blanks, QLatin1Char(' ')) + kArgumentDescription;
    }
    return lines.join(QLatin1Char('\n'));
  }

  const QString kArgumentName = QStringLiteral("ファイル");
  const QString kArgumentDescription =
      QStringLiteral("選んだ状態でウィンドウを開くシナリオファイル（いくつでも）");

  QCommandLineParser parser_;
  QCommandLineOption help_{{QStringLiteral("h"), QStringLiteral("help")},
                           QStringLiteral("この使い方を表示します。")};
  QCommandLineOption version_{{QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("版を表示します。")};
};

void print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
}

QStringList argumentsOf(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// The option as the user typed it, with its dashes and without a value after =.
QString asTyped(const QStringList& arguments, const QString& name) {
  for (const QString& argument : arguments.mid(1)) {
    if (argument == QStringLiteral("--")) break;
    QString option = argument.section(QLatin1Char('='), 0, 0);
    if (option == QStringLiteral("-") + name || option == QStringLiteral("--") + name) {
      return option;
    }
  }
  return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

}  // namespace

bool asksOnlyTheConsole(int argc, const char* const* argv) {
  Options options;
  options.parse(argumentsOf(argc, argv));
  return options.asksOnlyTheConsole();
}

void answerOnTheConsole(const QCoreApplication& app) {
  Options options;
  options.parse(app.arguments());
  if (options.asksForTheVersionOnly()) {
    print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                      QCoreApplication::applicationVersion() + QLatin1Char('\n'));
  } else {
    print(stdout, options.helpText());
  }
}

bool refusesUnknownOptions(int argc, const char* const* argv) {
  const QStringList arguments = argumentsOf(argc, argv);
  Options options;
  options.parse(arguments);
  const QStringList unknown = options.unknownOptionNames();
  if (unknown.isEmpty()) return false;
  print(stderr, QStringLiteral("rumitaku: 不明なオプションです: ") +
                    asTyped(arguments, unknown.first()) + QLatin1Char('\n'));
  return true;
}

void takeStartArguments(Form1& form, int argc, const char* const* argv) {
  const form::StartFiles files = filesNamedAtStart(argc, argv);
  QStringList chosen;
  for (const std::filesystem::path& path : files.chosen) {
    chosen << QString::fromStdU16String(path.u16string());
  }
  form.chooseFiles(chosen);
  if (const std::u16string warning = form::startWarning(files); !warning.empty()) {
    form.warnOnceShown(warning);
  }
}

}  // namespace rumitaku::qt
