// Arguments: --help and --version without a port, a display or D-Bus, and
// every refused argument with its one-line message and status 2.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "cli/cli_run.h"

using namespace cli_test;

// The port list names a path that does not exist and runCli clears the display and bus variables,
// so a status of 0 shows that help is answered before any of these is needed.
TEST(Arguments, HelpAndVersionNeedNoPortDisplayOrBus) {
    const Finished help = runCli({"--help"}, {"PLATEREADER_PORTS=/nonexistent/reader"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match at index 0 alone, so this is a starts-with check; the same
    // words further down would give npos and fail.
    EXPECT_EQ(help.out.rfind("Usage: platereader-cli", 0), 0u) << help.out;
    // Each part is searched for on its own, so the wording between them may change. The spaces
    // inside the status rows tie each number to its meaning.
    for (const char* part : {"ports", "filters", "measure --filter NM", "plate in|out", "calibrate", "Exit status:",
                             "    3  no reader found", "    9  the output could not be written", "  130  interrupted"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    EXPECT_EQ(help.err, "");
    const Finished version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "platereader-cli 0.1\n");
}

// The program is started directly here, because runCli is tied to the command line's own path.
TEST(Arguments, TheWindowProgramAnswersHelpAndVersionWithoutADisplay) {
    QProcess window;
    // This environment starts empty instead of copying the test's own, so the window program sees
    // PATH and nothing else from the machine running the test.
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    window.setProcessEnvironment(env);   // no DISPLAY, no QT_QPA_PLATFORM, no D-Bus
    window.start(PLATEREADER_APP_PATH, {"--version"});
    // False means that the program did not start or is still running after 10 seconds; the
    // assertion stops there, as an exit code read then would mean nothing.
    ASSERT_TRUE(window.waitForFinished(10000));
    EXPECT_EQ(window.exitCode(), 0);
    EXPECT_EQ(window.readAllStandardOutput().toStdString(), "platereader 0.1\n");
    // The same QProcess can be started again because its first run has ended; it keeps the bare
    // environment set above.
    window.start(PLATEREADER_APP_PATH, {"--help"});
    ASSERT_TRUE(window.waitForFinished(10000));
    EXPECT_EQ(window.exitCode(), 0);
    EXPECT_EQ(window.readAllStandardOutput().toStdString().rfind("Usage: ", 0), 0u);
}

namespace {
// One refused command line. The name becomes part of the test's name, so it must be unique in the
// table and hold letters, digits or underscores only.
struct BadRow {
    const char* name;
    QStringList arguments;
    // Written without the program's prefix and the line end, which the test adds before comparing.
    std::string message;   // the whole line on standard error
};
// GoogleTest finds this through the namespace of BadRow, so it must stay beside the type; without
// it a failure would print the row as raw bytes.
void PrintTo(const BadRow& row, std::ostream* out) { *out << row.name; }
class BadArguments : public ::testing::TestWithParam<BadRow> {};
}  // namespace

// No row has a reader to talk to, so status 2 instead of 3 shows that arguments are judged before
// a reader is looked for.
TEST_P(BadArguments, OneLineNamingTheArgumentAndStatus2) {
    const Finished run = runCli(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    // Compared whole, so a second line, such as a usage text after the message, fails as well.
    EXPECT_EQ(run.err, "platereader-cli: " + GetParam().message + "\n");
    EXPECT_EQ(run.out, "");
}

// Number rows sit just outside their range: 0 and 1000 for 1-999, 86401 for 0-86400. Some command
// lines break several rules, and the expected line fixes which is named first: "reduce --repeat 2"
// also lacks --layout and --input, yet --repeat is reported; the FitModel row names a layout file
// that the test never creates, yet the model is reported. The full stop before "; see --help" ends
// the sentence of Qt's own option parser, so those two rows depend on Qt's wording.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadArguments,
    ::testing::Values(
        BadRow{"NoCommand", {}, "COMMAND: missing; allowed are ports, filters, measure, reduce, plate in|out, calibrate"},
        BadRow{"UnknownCommand", {"read"}, "COMMAND: 'read' is not a command; allowed are ports, filters, measure, reduce, plate in|out, calibrate"},
        BadRow{"UnknownOption", {"measure", "--colour", "red"}, "Unknown option 'colour'.; see --help"},
        BadRow{"PlateWhere", {"plate", "up"}, "plate: 'up' is not allowed; allowed are in, out"},
        BadRow{"PlateNothing", {"plate"}, "plate: '' is not allowed; allowed are in, out"},
        BadRow{"ExtraArgument", {"filters", "all"}, "filters: 'all' is not allowed; see --help"},
        BadRow{"NoFilter", {"measure"}, "--filter: missing; give the measurement filter's wavelength in nm, e.g. --filter 450"},
        BadRow{"FilterText", {"measure", "--filter", "blue"}, "--filter: 'blue' is not allowed; a wavelength in nm of three digits, e.g. 450"},
        BadRow{"FilterLong", {"measure", "--filter", "4500"}, "--filter: '4500' is not allowed; a wavelength in nm of three digits, e.g. 450"},
        BadRow{"Reference", {"measure", "--filter", "450", "--reference", "62"}, "--reference: '62' is not allowed; a wavelength in nm of three digits, e.g. 620"},
        BadRow{"ShakeMode", {"measure", "--filter", "450", "--shake", "strong", "--seconds", "5"}, "--shake: 'strong' is not allowed; allowed are low, medium, high, wide"},
        BadRow{"ShakeWithoutSeconds", {"measure", "--filter", "450", "--shake", "low"}, "--seconds: missing; --shake needs the shaking time, 1 to 999 seconds"},
        BadRow{"SecondsWithoutShake", {"measure", "--filter", "450", "--seconds", "5"}, "--seconds: only with --shake low|medium|high|wide"},
        BadRow{"SecondsZero", {"measure", "--filter", "450", "--shake", "low", "--seconds", "0"}, "--seconds: '0' is not allowed; shaking seconds are 1-999"},
        BadRow{"SecondsTooMany", {"measure", "--filter", "450", "--shake", "low", "--seconds", "1000"}, "--seconds: '1000' is not allowed; shaking seconds are 1-999"},
        BadRow{"SecondsNegative", {"measure", "--filter", "450", "--shake", "low", "--seconds", "-5"}, "--seconds: '-5' is not allowed; shaking seconds are 1-999"},
        BadRow{"SecondsText", {"measure", "--filter", "450", "--shake", "low", "--seconds", "ten"}, "--seconds: 'ten' is not allowed; shaking seconds are 1-999"},
        BadRow{"Format", {"measure", "--filter", "450", "--format", "xlsx"}, "--format: 'xlsx' is not allowed; allowed are csv, csv-long, json, result"},
        BadRow{"RepeatZero", {"measure", "--filter", "450", "--repeat", "0"}, "--repeat: '0' is not allowed; the number of reads is 1-9999"},
        BadRow{"RepeatText", {"measure", "--filter", "450", "--repeat", "many"}, "--repeat: 'many' is not allowed; the number of reads is 1-9999"},
        BadRow{"EveryWithoutRepeat", {"measure", "--filter", "450", "--every", "60"}, "--every: only with --repeat N"},
        BadRow{"EveryTooLong", {"measure", "--filter", "450", "--repeat", "2", "--every", "86401"}, "--every: '86401' is not allowed; whole seconds 0-86400"},
        BadRow{"EveryFraction", {"measure", "--filter", "450", "--repeat", "2", "--every", "1.5"}, "--every: '1.5' is not allowed; whole seconds 0-86400"},
        BadRow{"ResultSeries", {"measure", "--filter", "450", "--repeat", "2", "--format", "result"}, "--format: result holds one read; with --repeat allowed are csv, csv-long, json"},
        BadRow{"MeasureOptionElsewhere", {"filters", "--filter", "450"}, "--filter: only measure takes it"},
        BadRow{"MeasureOptionInReduce", {"reduce", "--repeat", "2"}, "--repeat: only measure takes it"},
        BadRow{"LayoutElsewhere", {"filters", "--layout", "l.csv"}, "--layout: only measure and reduce take it"},
        BadRow{"FitWithoutLayout", {"measure", "--filter", "450", "--fit", "4pl"}, "--fit: only with --layout FILE"},
        BadRow{"FitModel", {"measure", "--filter", "450", "--layout", "l.csv", "--fit", "6pl"}, "--fit: '6pl' is not allowed; allowed are linear, 4pl, 5pl"},
        BadRow{"LayoutUnreadable", {"measure", "--filter", "450", "--layout", "/nonexistent/l.csv"}, "--layout: /nonexistent/l.csv cannot be read: No such file or directory"},
        BadRow{"LayoutIsAFolder", {"measure", "--filter", "450", "--layout", "/tmp"}, "--layout: /tmp cannot be read: Is a directory"},
        BadRow{"InputElsewhere", {"measure", "--filter", "450", "--input", "r.json"}, "--input: only reduce takes it"},
        BadRow{"ReduceWithoutLayout", {"reduce", "--input", "r.json"}, "--layout: missing; reduce needs the plate layout file"},
        BadRow{"ReduceWithoutInput", {"reduce", "--layout", "l.csv"}, "--input: missing; give a read saved by measure --format json"},
        BadRow{"ReduceFormat", {"reduce", "--layout", "l.csv", "--input", "r.json", "--format", "csv"}, "--format: 'csv' is not allowed for reduce; allowed are json, csv-long"},
        BadRow{"PortList", {"--port", "/dev/a:/dev/b", "filters"}, "--port: '/dev/a:/dev/b' is not allowed; give the path of one serial device"},
        BadRow{"PortMissingValue", {"filters", "--port"}, "Missing value after '--port'.; see --help"}),
    [](const auto& info) { return std::string(info.param.name); });
