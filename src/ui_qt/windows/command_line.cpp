/*
 * Answers help and version requests and refuses arguments the program does not know, in two
 * passes. answerCommandLine runs on a temporary QCoreApplication and returns 0 once it has printed
 * an answer, or nothing to let the start go on. refuseUnknownArguments runs later, on the
 * arguments the QApplication has left over. Both set up their parser through describe(), so they
 * agree on which options exist.
 */
#include "ui_qt/windows/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "ui_qt/windows/about_dialog.h"
#include "qtcore/translations.h"

namespace ui_qt {

namespace {

// Status for a command line the program cannot follow.
constexpr int kBadArguments = 2;

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "Drives a 96-well microplate reader with six filter positions on a USB serial line.\n"
        "\n"
        "The reader is looked for on every serial port of the system and on the paths named in\n"
        "PLATEREADER_PORTS (colon-separated); PLATEREADER_NO_SYSTEM_PORTS=1 leaves the system's\n"
        "ports out. Serial devices belong to the group \"dialout\": your user must be a member."));
    parser.addHelpOption();
    parser.addVersionOption();
}

QString versionLine() {
    return QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion();
}

// Converts to the locale's encoding for the terminal and flushes at once, so the text is out
// before the caller goes on to end the program.
void print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Reports one problem, the first unknown option before any stray argument. The parser gives names
// without dashes, so they are put back by length: x becomes -x, foo becomes --foo.
std::optional<int> refusal(const QCommandLineParser& parser) {
    QString problem;
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().first();
        problem = QCoreApplication::translate("CommandLine", "unknown option '%1'")
                      .arg((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    } else if (!parser.positionalArguments().isEmpty()) {
        problem = QCoreApplication::translate("CommandLine", "unexpected argument '%1'").arg(parser.positionalArguments().first());
    } else {
        return std::nullopt;
    }
    print(stderr, QStringLiteral("platereader: ") + problem + u'\n' +
                      QCoreApplication::translate("CommandLine", "Try 'platereader --help' for the options.") + u'\n');
    return kBadArguments;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    if (argc <= 1) return std::nullopt;   // the usual start costs nothing here
    // QCoreApplication keeps a reference to the count it is given, so it gets a local variable
    // that lives as long as it does.
    int count = argc;
    QCoreApplication core(count, argv);
    QCoreApplication::setApplicationName(QStringLiteral("platereader"));
    QCoreApplication::setApplicationVersion(programVersion());
    // Has to precede describe(), which translates its texts as it runs.
    const qtcore::Translations translations = qtcore::installTranslations();

    QCommandLineParser parser;
    describe(parser);
    // parse() leaves the decision here; process() would print errors and end the program by
    // itself.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, versionLine() + u'\n');
        return 0;
    }
    // Switches the toolkit knows (-platform, -style …) are judged once the
    // QApplication has taken them.
    return std::nullopt;
}

std::optional<int> refuseUnknownArguments() {
    QCommandLineParser parser;
    describe(parser);
    parser.parse(QCoreApplication::arguments());
    return refusal(parser);
}

}  // namespace ui_qt
