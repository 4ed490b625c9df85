/*
 * Turns the command line into a filled Options and a ParseOutcome, supplies the help text, and
 * tests whether an output file could be written. parseOptions lets Qt split the arguments, then
 * checks in a fixed order: help and version, the command and its words, the options shared between
 * commands, then those of measure, with reduce branching off to parseReduce. The first rule broken
 * ends the parse with Error and one message, and later checks count on what earlier ones stored in
 * Options. Parsing does not call outputWritable, so testing the path is a separate step for the
 * caller.
 */
#include "cli/options.h"

#include <QCommandLineParser>
#include <optional>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "actions/run_start.h"
#include "cli/exit_codes.h"

namespace cli {

namespace {

// These constants serve twice: they are registered with the parser and are later the keys for
// isSet and value. An option with a value name such as PATH must be given a value, or the parse
// itself fails; one without is a plain switch.
const QCommandLineOption kHelp({"h", "help"}, "Show this help.");
const QCommandLineOption kVersion("version", "Show the version.");
const QCommandLineOption kPort("port", "Use the reader on PATH; no other port is probed.", "PATH");
const QCommandLineOption kQuiet({"q", "quiet"}, "No progress on standard error (errors still show).");
const QCommandLineOption kVerbose("verbose", "Show every command and reply on standard error.");
const QCommandLineOption kFilter("filter", "measure: the measurement filter's wavelength in nm, e.g. 450.", "NM");
const QCommandLineOption kReference("reference", "measure: a reference filter's wavelength in nm, e.g. 620.", "NM");
const QCommandLineOption kShake("shake", "measure: shake the plate first: low, medium, high or wide.", "MODE");
const QCommandLineOption kSeconds("seconds", "measure: shaking time, 1 to 999 seconds.", "N");
const QCommandLineOption kRepeat("repeat", "measure: N reads in a series, 1 to 9999.", "N");
const QCommandLineOption kEvery("every", "measure: seconds from the start of one read to the next, 0 to 86400.", "SECONDS");
const QCommandLineOption kFormat("format", "measure: csv (default), csv-long, json or result.", "FORMAT");
const QCommandLineOption kOutput("output", "measure: write the values to FILE instead of standard output.", "FILE");
const QCommandLineOption kLayout("layout", "measure, reduce: the plate layout file (CSV).", "FILE");
const QCommandLineOption kFit("fit", "measure, reduce: the standard curve: linear, 4pl or 5pl.", "MODEL");
const QCommandLineOption kInput("input", "reduce: a read saved by measure --format json.", "FILE");

// An option left out of this list is unknown to the parser, so a user who gives it gets a parse
// error.
const QList<QCommandLineOption>& allOptions() {
    static const QList<QCommandLineOption> all{kHelp, kVersion, kPort, kQuiet, kVerbose, kFilter, kReference,
                                               kShake, kSeconds, kRepeat, kEvery, kFormat, kOutput,
                                               kLayout, kFit, kInput};
    return all;
}

// Exactly three digits, so "450" passes while "45", "4500" and "45a" do not. Only the form is
// tested; whether the reader has such a filter is not decided here.
bool isWavelength(const std::string& text) {
    if (text.size() != 3) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A decimal number of digits only, within [low, high].
std::optional<int> boundedNumber(const std::string& text, int low, int high) {
    // Nine digits at most give 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow. Leading zeros count towards the nine: "007" gives 7.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        // Signs, spaces and decimal points end here too, so "+5" and "1.5" give no value.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Stores the message but does not end the parse; the caller has to return ParseOutcome::Error
// itself.
std::string fail(std::string& error, const std::string& text) {
    error = text;
    return text;
}

// --output FILE, for measure and reduce.
ParseOutcome parseOutput(const QCommandLineParser& parser, Options& options, std::string& error) {
    if (parser.isSet(kOutput)) {
        options.output = parser.value(kOutput).toStdString();
        // An empty options.output stands for standard output, so an empty name, as from an unset
        // shell variable, is refused rather than silently sending the values there.
        if (options.output.empty()) {
            fail(error, "--output: an empty name is not allowed; give a file name");
            return ParseOutcome::Error;
        }
    }
    return ParseOutcome::Run;
}

// Runs after parseOptions has read --layout and --fit, and relies on that: an empty layoutFile
// here means that --layout was not given, since an empty name was refused earlier.
ParseOutcome parseReduce(const QCommandLineParser& parser, Options& options, std::string& error) {
    if (options.layoutFile.empty()) {
        fail(error, "--layout: missing; reduce needs the plate layout file");
        return ParseOutcome::Error;
    }
    if (!parser.isSet(kInput) || parser.value(kInput).isEmpty()) {
        fail(error, "--input: missing; give a read saved by measure --format json");
        return ParseOutcome::Error;
    }
    options.input = parser.value(kInput).toStdString();
    // Replaces the Csv default of Options, which reduce does not accept; it has to come before
    // --format is looked at, so that a given format wins.
    options.format = Format::Json;
    if (parser.isSet(kFormat)) {
        const std::string name = parser.value(kFormat).toStdString();
        const auto format = formatNamed(name);
        // An unknown name yields an empty optional, which differs from both values, so it is
        // refused together with csv and result. Past this test the optional holds a value and may
        // be dereferenced.
        if (format != Format::Json && format != Format::CsvLong) {
            fail(error, "--format: '" + name + "' is not allowed for reduce; allowed are json, csv-long");
            return ParseOutcome::Error;
        }
        options.format = *format;
    }
    return parseOutput(parser, options, error);
}

}  // namespace

// Written by hand, not built from the descriptions in the option constants, so a new option,
// choice or limit has to be entered in both places. The exit codes come from exitStatusTable and
// need no second copy here.
std::string helpText() {
    return "Usage: platereader-cli [--port PATH] [--quiet] [--verbose] COMMAND [options]\n"
           "\n"
           "The plate reader from a shell, a script or a robot: the same dialogue with the\n"
           "reader as the Plate Reader window's Measure and Start.\n"
           "\n"
           "Commands:\n"
           "  ports                 the serial ports, which of them are readers, and why a port\n"
           "                        could not be opened\n"
           "  filters               the six filter positions and their wavelengths\n"
           "  measure --filter NM [--reference NM] [--shake low|medium|high|wide --seconds N]\n"
           "          [--repeat N [--every SECONDS]] [--format csv|csv-long|json|result]\n"
           "          [--output FILE]\n"
           "                        one read of the plate, or N reads; the values go to\n"
           "                        standard output or FILE (result: the window's result\n"
           "                        file, one read only); each read is written as it comes\n"
           "          [--layout FILE [--fit linear|4pl|5pl]]\n"
           "                        with a plate layout, csv-long gains the columns type,\n"
           "                        group, blank_corrected, concentration and json gains\n"
           "                        \"layout\" and \"reduction\" (blank, standard curve, groups)\n"
           "  reduce --layout FILE --input READ.json [--fit linear|4pl|5pl]\n"
           "         [--format json|csv-long] [--output FILE]\n"
           "                        the same reduction of a read (or series) that measure\n"
           "                        --format json saved; no reader needed\n"
           "  plate in|out          move the plate carrier in or out\n"
           "  calibrate             recalibrate the reader, then check its filters\n"
           "\n"
           "Options:\n"
           "  --port PATH           use the reader on PATH; no other port is probed\n"
           "  -q, --quiet           no progress on standard error (errors still show)\n"
           "  --verbose             every command and reply on standard error\n"
           "  -h, --help            this help\n"
           "  --version             the version\n"
           "\n"
           "A layout file is CSV in UTF-8: the header well,type,group,concentration, then\n"
           "one line per used well (A1 to H12), the type one of empty, blank, sample,\n"
           "standard, control, a standard's concentration a plain number with '.'; the\n"
           "optional columns dilution (per group) and unit may follow.\n"
           "\n"
           "Ports also come from PLATEREADER_PORTS (colon-separated paths);\n"
           "PLATEREADER_NO_SYSTEM_PORTS=1 leaves the machine's own ports out.\n"
           "SIGINT or SIGTERM stops after the current step; a read under way is finished\n"
           "and written first, and a series ends after it.\n"
           "\n" +
           exitStatusTable();
}

// Fields whose option is absent mostly keep what the caller passed in, so the defaults are those
// of a fresh Options. On Error the object may be partly filled and should not be used.
ParseOutcome parseOptions(const QStringList& arguments, Options& options, std::string& error) {
    QCommandLineParser parser;
    // Makes "-port" mean the same as "--port" instead of a cluster of the one-letter options p, o,
    // r and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(allOptions());
    // parse, unlike QCommandLineParser::process, reports a failure to its caller and does not exit
    // the program, which leaves the message and the exit code to this program.
    if (!parser.parse(arguments)) {
        fail(error, parser.errorText().toStdString() + "; see --help");
        return ParseOutcome::Error;
    }
    // Comes before the command is checked, so "--help" works with no command or a wrong one. An
    // unknown option next to it is still an error, because the parse above fails first.
    if (parser.isSet(kHelp)) return ParseOutcome::Help;
    if (parser.isSet(kVersion)) return ParseOutcome::Version;

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        fail(error, "COMMAND: missing; allowed are ports, filters, measure, reduce, plate in|out, calibrate");
        return ParseOutcome::Error;
    }
    options.command = positional.front().toStdString();
    const std::string& command = options.command;
    if (command != "ports" && command != "filters" && command != "measure" && command != "reduce" &&
        command != "plate" && command != "calibrate") {
        fail(error, "COMMAND: '" + command +
                        "' is not a command; allowed are ports, filters, measure, reduce, plate in|out, calibrate");
        return ParseOutcome::Error;
    }
    if (command == "plate") {
        // With "plate" alone there is no second word; the empty string then fails the test below
        // instead of an index past the end of the list.
        const std::string where = positional.size() > 1 ? positional[1].toStdString() : "";
        if (where != "in" && where != "out") {
            fail(error, "plate: '" + where + "' is not allowed; allowed are in, out");
            return ParseOutcome::Error;
        }
        options.plateIn = where == "in";
    }
    // Counts the command word itself. For "plate in now" the size 3 exceeds 2 and positional[2],
    // "now", is named; for "ports x" the size 2 exceeds 1 and "x" is named.
    const qsizetype allowedPositional = command == "plate" ? 2 : 1;
    if (positional.size() > allowedPositional) {
        fail(error, command + ": '" + positional[allowedPositional].toStdString() + "' is not allowed; see --help");
        return ParseOutcome::Error;
    }

    options.quiet = parser.isSet(kQuiet);
    options.verbose = parser.isSet(kVerbose);
    if (parser.isSet(kPort)) {
        options.port = parser.value(kPort).toStdString();
        // A colon separates paths in PLATEREADER_PORTS, whereas this option takes a single path,
        // so a list such as "/dev/a:/dev/b" is refused.
        if (options.port.empty() || options.port.find(':') != std::string::npos) {
            fail(error, "--port: '" + options.port + "' is not allowed; give the path of one serial device");
            return ParseOutcome::Error;
        }
    }

    // The options of measure belong to measure alone; reduce shares a few.
    for (const QCommandLineOption* o : {&kFilter, &kReference, &kShake, &kSeconds, &kRepeat, &kEvery})
        if (command != "measure" && parser.isSet(*o)) {
            // The last name of an option is its long one, also where a short form is listed first.
            fail(error, "--" + o->names().back().toStdString() + ": only measure takes it");
            return ParseOutcome::Error;
        }
    for (const QCommandLineOption* o : {&kFormat, &kOutput, &kLayout, &kFit})
        if (command != "measure" && command != "reduce" && parser.isSet(*o)) {
            fail(error, "--" + o->names().back().toStdString() + ": only measure and reduce take it");
            return ParseOutcome::Error;
        }
    if (command != "reduce" && parser.isSet(kInput)) {
        fail(error, "--input: only reduce takes it");
        return ParseOutcome::Error;
    }
    if (command == "measure" || command == "reduce") {
        if (parser.isSet(kLayout)) {
            options.layoutFile = parser.value(kLayout).toStdString();
            // Keeps an empty layoutFile equal to "no --layout given", which the --fit check below
            // and parseReduce both depend on.
            if (options.layoutFile.empty()) {
                fail(error, "--layout: an empty name is not allowed; give the layout file");
                return ParseOutcome::Error;
            }
        }
        if (parser.isSet(kFit)) {
            const std::string name = parser.value(kFit).toStdString();
            options.fit = analysis::curveModelNamed(name);
            // With no --fit at all, options.fit stays empty and no model is forced; a name that is
            // not known is an error and does not fall back to that.
            if (!options.fit) {
                fail(error, "--fit: '" + name + "' is not allowed; allowed are linear, 4pl, 5pl");
                return ParseOutcome::Error;
            }
            // Has to follow the reading of --layout above, as it tests the stored name and not the
            // parser.
            if (options.layoutFile.empty()) {
                fail(error, "--fit: only with --layout FILE");
                return ParseOutcome::Error;
            }
        }
    }
    // The options both commands share are done by now. What follows is for measure alone, so the
    // other commands return without needing a --filter.
    if (command == "reduce") return parseReduce(parser, options, error);
    if (command != "measure") return ParseOutcome::Run;

    // Without the option options.repeat stays 0, which stands for one read, just as "--repeat 1"
    // asks for one.
    if (parser.isSet(kRepeat)) {
        const std::string text = parser.value(kRepeat).toStdString();
        const auto n = boundedNumber(text, 1, 9999);
        if (!n) {
            fail(error, "--repeat: '" + text + "' is not allowed; the number of reads is 1-9999");
            return ParseOutcome::Error;
        }
        options.repeat = *n;
    }
    if (parser.isSet(kEvery)) {
        const std::string text = parser.value(kEvery).toStdString();
        // Tested before the number, so "--every x" without --repeat complains about the pairing
        // and not about "x".
        if (!parser.isSet(kRepeat)) {
            fail(error, "--every: only with --repeat N");
            return ParseOutcome::Error;
        }
        // Zero is allowed, unlike for --repeat; the upper end, 86400 seconds, is one day.
        const auto seconds = boundedNumber(text, 0, 86400);
        if (!seconds) {
            fail(error, "--every: '" + text + "' is not allowed; whole seconds 0-86400");
            return ParseOutcome::Error;
        }
        options.every = *seconds;
    }
    if (!parser.isSet(kFilter)) {
        fail(error, "--filter: missing; give the measurement filter's wavelength in nm, e.g. --filter 450");
        return ParseOutcome::Error;
    }
    MeasureSetup& setup = options.setup;
    setup.filter = parser.value(kFilter).toStdString();
    if (!isWavelength(setup.filter)) {
        fail(error, "--filter: '" + setup.filter + "' is not allowed; a wavelength in nm of three digits, e.g. 450");
        return ParseOutcome::Error;
    }
    // Optional, unlike the filter: without it setup.reference is left as it was.
    if (parser.isSet(kReference)) {
        setup.reference = parser.value(kReference).toStdString();
        if (!isWavelength(setup.reference)) {
            fail(error, "--reference: '" + setup.reference + "' is not allowed; a wavelength in nm of three digits, e.g. 620");
            return ParseOutcome::Error;
        }
    }
    if (parser.isSet(kShake)) {
        setup.shakeMode = parser.value(kShake).toStdString();
        // An empty digit is how shakingModeDigit reports an unknown mode. The setup keeps the
        // name, not the digit.
        if (actions::shakingModeDigit(setup.shakeMode).empty()) {
            fail(error, "--shake: '" + setup.shakeMode + "' is not allowed; allowed are low, medium, high, wide");
            return ParseOutcome::Error;
        }
        // --shake and --seconds must come together; this catches the first without the second, and
        // the block below the reverse.
        if (!parser.isSet(kSeconds)) {
            fail(error, "--seconds: missing; --shake needs the shaking time, 1 to 999 seconds");
            return ParseOutcome::Error;
        }
    }
    if (parser.isSet(kSeconds)) {
        const std::string text = parser.value(kSeconds).toStdString();
        if (!parser.isSet(kShake)) {
            fail(error, "--seconds: only with --shake low|medium|high|wide");
            return ParseOutcome::Error;
        }
        // The loop alone would accept an empty text, hence the test for it here. "90" goes on to
        // readShakingTime, while "1000", "-5" and "5s" are refused without calling it.
        bool digits = !text.empty() && text.size() <= 3;
        for (char c : text) digits = digits && c >= '0' && c <= '9';
        const auto seconds = digits ? actions::readShakingTime(text) : std::nullopt;
        if (!seconds) {
            fail(error, "--seconds: '" + text + "' is not allowed; shaking seconds are 1-999");
            return ParseOutcome::Error;
        }
        setup.shakeSeconds = *seconds;
    }
    if (parser.isSet(kFormat)) {
        const std::string name = parser.value(kFormat).toStdString();
        const auto format = formatNamed(name);
        if (!format) {
            fail(error, "--format: '" + name + "' is not allowed; allowed are csv, csv-long, json, result");
            return ParseOutcome::Error;
        }
        options.format = *format;
        // Relies on --repeat having been read above. "--repeat 1" still goes with result, since it
        // is a single read.
        if (options.format == Format::Result && options.repeat > 1) {
            fail(error, "--format: result holds one read; with --repeat allowed are csv, csv-long, json");
            return ParseOutcome::Error;
        }
    }
    return parseOutput(parser, options, error);
}

// Only asks the file system and creates nothing. reason is written on a false return and left
// alone otherwise.
bool outputWritable(const std::string& path, std::string& reason) {
    namespace fs = std::filesystem;
    struct stat st {};
    // A failing stat is not an error in itself, since the file may simply not exist yet; the
    // folder check below then decides.
    if (::stat(path.c_str(), &st) == 0) {
        // Turns away directories and devices, so a path such as /dev/null is refused.
        if (!S_ISREG(st.st_mode)) {
            reason = "it is not a regular file";
            return false;
        }
        if (::access(path.c_str(), W_OK) != 0) {
            reason = std::strerror(errno);
            return false;
        }
    }
    fs::path folder = fs::path(path).parent_path();
    // A bare name such as "out.csv" has no parent path and lands in the current directory; an
    // empty path given to access would fail.
    if (folder.empty()) folder = ".";
    // Creating a file in a folder takes both write and search permission. A folder that does not
    // exist fails here as well, with the system's own wording as the reason.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = "folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace cli
