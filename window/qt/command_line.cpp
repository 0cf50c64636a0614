/*
 * Answers questions about the command line, each with a freshly built parser, so no parse result
 * is carried from one function to the next. The console check works on raw argv and needs no
 * application object, while the functions that print take their arguments from the application.
 * Arguments naming a file go a separate way, through the helpers for handed files to the form.
 */
#include "window/qt/command_line.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "renumber/messages.h"
#include "window/form/form.h"
#include "window/qt/handed_files.h"

namespace rumitaku::qt {
namespace {

// The program's options with texts of its own (Qt's help option would bring
// English ones); the usage line is Qt's, in Japanese once its translation is loaded.
class Options {
 public:
  // The option members have default initialisers, so they are complete before this body registers
  // them.
  Options() {
    parser_.setApplicationDescription(QString::fromStdU16String(std::u16string(form::kCaption)));
    parser_.addOption(help_);
    parser_.addOption(version_);
    parser_.addPositionalArgument(QStringLiteral("ファイル"),
                                  QStringLiteral("選んだ状態でウィンドウを開くシナリオファイル"),
                                  QStringLiteral("[ファイル]"));
  }
  // Qt's own options are unknown here and make parse fail; the program's still count.
  bool parse(const QStringList& arguments) { return parser_.parse(arguments); }
  bool asksOnlyTheConsole() const { return parser_.isSet(help_) || parser_.isSet(version_); }
  // Help wins when both are given: "--help --version" makes this false and prints the help.
  bool asksForTheVersionOnly() const { return parser_.isSet(version_) && !parser_.isSet(help_); }
  QString helpText() const { return parser_.helpText(); }
  QString errorText() const { return parser_.errorText(); }

 private:
  QCommandLineParser parser_;
  QCommandLineOption help_{{QStringLiteral("h"), QStringLiteral("help")},
                           QStringLiteral("この使い方を表示します。")};
  QCommandLineOption version_{{QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("版を表示します。")};
};

void print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
}

}  // namespace

bool asksOnlyTheConsole(int argc, const char* const* argv) {
  QStringList arguments;
  // The program name at index 0 is kept, because the parser skips the first entry.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  Options options;
  // The result is ignored, since an unknown option beside --help must not hide the request for
  // help.
  options.parse(arguments);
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

void refuseUnknownOptions(const QCoreApplication& app) {
  Options options;
  if (options.parse(app.arguments())) return;
  print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + options.errorText() +
                    QLatin1Char('\n'));
  // Ends the process from here without returning, so the caller's local objects are not destroyed.
  std::exit(1);
}

void takeStartArguments(Form1& form, int argc, const char* const* argv) {
  if (const auto file = fileNamedAtStart(argc, argv)) {
    form.chooseFile(*file);
  } else if (namesNoFileAtStart(argc, argv)) {
    // A zero timer fires once the event loop runs, so the modal box does not hold up the caller.
    // With the form as context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, &form, [&form] {
      form.showMessage(std::u16string(kScenarioMissing), MessageIcon::Warning);
    });
  }
}

}  // namespace rumitaku::qt
