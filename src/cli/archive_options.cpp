/*
 * Turns the command line of history and export into an ArchiveOptions, or into a line of error
 * text. isArchiveCommand looks only for the command word, so the caller can choose this path
 * before any real parsing. parseArchiveOptions then reads the whole line, refuses options that
 * belong to the other command and checks values such as dates, ids and formats, with parseDate for
 * --since and --until. The options are filled while the checks run, so after a false result they
 * may be half set and must not be used.
 */
#include "cli/archive_options.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QTimeZone>

#include "core/uuid.h"

namespace cli {

namespace {

// The parser and the isSet and value calls share these objects. Most error texts below spell the
// names out by hand, so renaming an option means changing its messages too.
const QCommandLineOption kSince("since", "history: reads that arrived on or after DATE.", "DATE");
const QCommandLineOption kUntil("until", "history: reads that arrived up to DATE (a day: its end).", "DATE");
const QCommandLineOption kFilter("filter", "history: reads with this measurement filter, e.g. 450.", "NM");
const QCommandLineOption kText("text", "history: reads whose labels, filters, port, adapter or note hold T.", "T");
const QCommandLineOption kServer("server", "The lab's archive server instead of this PC's archive.");
const QCommandLineOption kFormat("format", "history: csv or json; export: csv, csv-long, json, xlsx or asm.",
                                 "FORMAT");
const QCommandLineOption kOutput("output", "export: write to FILE instead of standard output.", "FILE");
const QCommandLineOption kQuiet({"q", "quiet"}, "No messages but errors.");

// The empty text needs its own test, since the loop would let it through as all digits.
bool digitsOnly(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Returns false so that a failed check can set the message and leave in one statement.
bool fail(std::string& error, const std::string& text) {
    error = text;
    return false;
}

}  // namespace

bool isArchiveCommand(const QStringList& arguments) {
    // The first word that is not an option (nor the value of --port).
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // The port's name is a word without a dash and would pass for the command: in "--port
        // ttyUSB0 history" both words are skipped and history is found. "--port=ttyUSB0" is one
        // word and falls under the dash test below.
        if (a == "--port" || a == "-port") {
            ++i;
            continue;
        }
        if (a.startsWith('-')) continue;
        return a == "history" || a == "export";
    }
    return false;
}

std::optional<std::chrono::system_clock::time_point> parseDate(const std::string& text, bool endOfDay) {
    // The length picks the form: ten characters are a plain day, anything else must carry a time.
    // With endOfDay, 2026-12-18 becomes the start of 2026-12-19 in local time; without it, the
    // start of the 18th.
    const QString t = QString::fromStdString(text);
    QDateTime when;
    if (t.size() == 10) {
        const QDate day = QDate::fromString(t, Qt::ISODate);
        if (!day.isValid()) return std::nullopt;
        // startOfDay rather than a fixed 00:00, because in some time zones a clock change skips
        // midnight.
        when = (endOfDay ? day.addDays(1) : day).startOfDay();
    } else {
        // The shortest form, 2026-12-18T14:30, has 16 characters; testing the size first also
        // keeps t[10] in range. endOfDay has no effect on a date with a time.
        if (t.size() < 16 || t[10] != 'T') return std::nullopt;
        when = QDateTime::fromString(t, Qt::ISODate);
    }
    if (!when.isValid()) return std::nullopt;
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(when.toMSecsSinceEpoch()));
}

bool parseArchiveOptions(const QStringList& arguments, ArchiveOptions& options, std::string& error) {
    QCommandLineParser parser;
    // Lets -format be read as --format instead of as a row of one-letter options; this is why
    // isArchiveCommand knows -port as well.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({kSince, kUntil, kFilter, kText, kServer, kFormat, kOutput, kQuiet});
    // parse() only reports a failure, where process() would print it and end the program.
    if (!parser.parse(arguments)) return fail(error, parser.errorText().toStdString() + "; see --help");
    const QStringList positional = parser.positionalArguments();
    // Empty when there is no positional word. Anything but history goes through the export branch
    // below, so isArchiveCommand must have said yes first.
    options.command = positional.value(0).toStdString();
    options.server = parser.isSet(kServer);
    const bool history = options.command == "history";

    // Refused rather than ignored, so that "export ID --since 2026-12-18" does not look as if the
    // date had limited the export.
    for (const QCommandLineOption* o : {&kSince, &kUntil, &kFilter, &kText})
        if (!history && parser.isSet(*o)) return fail(error, "--" + o->names().back().toStdString() + ": only history takes it");
    if (history && parser.isSet(kOutput)) return fail(error, "--output: only export takes it");

    if (history) {
        if (positional.size() > 1)
            return fail(error, "history: '" + positional[1].toStdString() + "' is not allowed; see --help");
        if (parser.isSet(kSince)) {
            const std::string text = parser.value(kSince).toStdString();
            options.filter.from = parseDate(text, false);
            if (!options.filter.from)
                return fail(error, "--since: '" + text + "' is not allowed; a date as 2026-12-18 or 2026-12-18T14:30");
        }
        if (parser.isSet(kUntil)) {
            const std::string text = parser.value(kUntil).toStdString();
            options.filter.until = parseDate(text, true);
            if (!options.filter.until)
                return fail(error, "--until: '" + text + "' is not allowed; a date as 2026-12-18 or 2026-12-18T14:30");
        }
        if (parser.isSet(kFilter)) {
            options.filter.measurementFilter = parser.value(kFilter).toStdString();
            // "450" passes; "45", "0450" and an empty value do not.
            if (!digitsOnly(options.filter.measurementFilter) || options.filter.measurementFilter.size() != 3)
                return fail(error, "--filter: '" + options.filter.measurementFilter +
                                       "' is not allowed; a wavelength in nm of three digits, e.g. 450");
        }
        if (parser.isSet(kText)) options.filter.text = parser.value(kText).toStdString();
        // Without --format, history keeps the Csv that ArchiveOptions starts with; export below
        // insists on the option.
        if (parser.isSet(kFormat)) {
            const std::string name = parser.value(kFormat).toStdString();
            if (name == "csv") options.format = ArchiveFormat::Csv;
            else if (name == "json") options.format = ArchiveFormat::Json;
            else return fail(error, "--format: '" + name + "' is not allowed; history writes csv or json");
        }
        return true;
    }

    // export
    for (qsizetype i = 1; i < positional.size(); ++i) {
        const std::string id = positional[i].toStdString();
        if (!core::isUuid(id))
            return fail(error, "export: '" + id + "' is not allowed; give the reads' ids as history lists them");
        // Ids keep the order given, and an id given twice is held twice, so it also counts as two
        // reads in the csv check below.
        options.ids.push_back(id);
    }
    if (options.ids.empty()) return fail(error, "export: no read given; give one or more ids as history lists them");
    if (!parser.isSet(kFormat))
        return fail(error, "--format: missing; allowed are csv, csv-long, json, xlsx, asm");
    const std::string name = parser.value(kFormat).toStdString();
    if (name == "csv") options.format = ArchiveFormat::Csv;
    else if (name == "csv-long") options.format = ArchiveFormat::CsvLong;
    else if (name == "json") options.format = ArchiveFormat::Json;
    else if (name == "xlsx") options.format = ArchiveFormat::Xlsx;
    else if (name == "asm") options.format = ArchiveFormat::Asm;
    else return fail(error, "--format: '" + name + "' is not allowed; allowed are csv, csv-long, json, xlsx, asm");
    if (options.format == ArchiveFormat::Csv && options.ids.size() > 1)
        return fail(error, "--format: csv holds one read; for several allowed are csv-long, json, xlsx, asm");
    if (parser.isSet(kOutput)) {
        options.output = parser.value(kOutput).toStdString();
        // An empty output stands for standard output in ArchiveOptions, so an empty name given on
        // purpose has to be told apart here, while isSet still knows.
        if (options.output.empty()) return fail(error, "--output: an empty name is not allowed; give a file name");
    }
    // Has to follow the reading of --output, as it relies on the final value.
    if (options.format == ArchiveFormat::Xlsx && options.output.empty())
        return fail(error, "--output: missing; xlsx is written to a file only");
    return true;
}

// Formats and date forms are written out by hand here; a change to the checks above needs the same
// change in this text.
std::string archiveHelpText() {
    return "  history [--since DATE] [--until DATE] [--filter NM] [--text T] [--server]\n"
           "          [--format csv|json]\n"
           "                        the archived reads, newest first: id, time (UTC), filters,\n"
           "                        PC, user, reader, adapter, note; DATE is 2026-12-18 (--until:\n"
           "                        to the end of that day) or 2026-12-18T14:30[:05][Z|+01:00]\n"
           "  export ID... --format csv|csv-long|json|xlsx|asm [--output FILE] [--server]\n"
           "                        archived reads as the window's exports write them (csv:\n"
           "                        one read; xlsx: to FILE only; asm: Allotrope Simple Model)\n"
           "                        --server: the lab's archive server instead of this PC's\n";
}

}  // namespace cli
