/*
 * Turns reads into CSV in two shapes: a plate grid with a line per plate row, and a long table
 * with a line per well. Both are driven by column descriptions, a title with a function from read
 * and well to finished field text, so the writers themselves know little about the fields. Fields
 * must arrive already quoted, which csvText() does for free text. Lines go to a sink; the export
 * functions add refusal of unfit reads and a file that is committed last.
 */
#include "exports/csv_writer.h"

#include "core/atomic_file.h"
#include "core/plate.h"
#include "exports/read_fields.h"
#include "exports/read_json.h"

namespace exports {

namespace {

// A missing value becomes an empty field, which keeps it distinct from a measured 0.
std::string optionalNumber(const std::optional<int>& count) { return count ? numberText(*count) : std::string(); }
std::string optionalNumber(const std::optional<double>& value) { return value ? numberText(*value) : std::string(); }

}  // namespace

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    for (const char c : text) {
        // A quote inside a quoted field is doubled: 5" plate becomes "5"" plate".
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::string csvText(std::string_view text) {
    // Spreadsheets may take text that starts with one of these characters as a formula, so an
    // apostrophe goes in front: =A1 becomes '=A1. It is added before quoting so that it ends up
    // inside the quotes. Numbers do not pass through here, so -0.01 stays a number.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return csvField("'" + std::string(text));
    return csvField(text);
}

std::string plateCsvHeader(const PlateForm& form) {
    std::string line;
    // Titles and the corner go in unquoted, so they must contain no comma, quote or line break.
    for (const LongColumn& column : form.lead) line += column.title + ",";
    line += form.corner;
    for (int c = 0; c < core::kColumns; ++c) line += "," + numberText(c + 1);
    return line + '\n';
}

void writePlateCsvLines(const core::ReadOut& read, TextSink& sink, const PlateForm& form) {
    std::string lead;
    // Evaluated once, for well 0, and repeated on all rows; a lead column must therefore not
    // depend on the well.
    for (const LongColumn& column : form.lead) lead += column.field(read, 0) + ",";
    std::string line;
    for (int r = 0; r < core::kRows; ++r) {
        line = lead;
        line += static_cast<char>('A' + r);
        for (int c = 0; c < core::kColumns; ++c) {
            line += ',';
            // A form without a cell function gets the plain value. The comma is written either
            // way, so an empty well keeps its place: A,0.1,,0.3.
            line += form.cell ? form.cell(read.well(r, c)) : optionalNumber(read.well(r, c).value);
        }
        line += '\n';
        sink.write(line);
    }
}

void writePlateCsv(const core::ReadOut& read, TextSink& sink) {
    sink.write(plateCsvHeader());
    writePlateCsvLines(read, sink);
}

std::string extraCsvField(const ExtraCell& cell) {
    // Numbers skip csvText(), or a negative one would gain an apostrophe and turn into text.
    if (const auto* number = std::get_if<double>(&cell)) return numberText(*number);
    if (const auto* text = std::get_if<std::string>(&cell)) return csvText(*text);
    return {};
}

std::string longCsvHeader(const LongColumns& columns, const std::vector<std::string>& added) {
    std::string line;
    for (const LongColumn& column : columns) line += (line.empty() ? "" : ",") + column.title;
    // Added names come with the data and not from the fixed tables, so they are quoted like other
    // free text.
    for (const std::string& name : added) line += "," + csvText(name);
    return line + '\n';
}

void writeLongCsvLines(const core::ReadOut& read, const LongColumns& columns, TextSink& sink,
                       const ReadExtras* extras, size_t added) {
    // The fields that are the same for every well of the read, once.
    std::vector<std::string> same(columns.size());
    for (size_t k = 0; k < columns.size(); ++k)
        if (columns[k].perRead) same[k] = columns[k].field(read, 0);
    std::string rows;
    // An estimate of 16 bytes a field to spare reallocations; longer fields still fit, as the
    // string grows.
    rows.reserve(static_cast<size_t>(core::kWells) * 16 * (columns.size() + added));
    for (int i = 0; i < core::kWells; ++i) {
        for (size_t k = 0; k < columns.size(); ++k) {
            if (k > 0) rows += ',';
            rows += columns[k].perRead ? same[k] : columns[k].field(read, i);
        }
        for (size_t j = 0; j < added; ++j) {
            rows += ',';
            // A well with fewer cells than there are added columns is padded with empty fields,
            // and surplus cells are left out, so all lines match the header's width.
            if (extras && j < extras->wells[static_cast<size_t>(i)].size())
                rows += extraCsvField(extras->wells[static_cast<size_t>(i)][j]);
        }
        rows += '\n';
    }
    sink.write(rows);
}

namespace {

const core::WellReading& wellOf(const core::ReadOut& read, int well) { return read.wells[static_cast<size_t>(well)]; }
std::string wellNameOf(const core::ReadOut&, int well) { return core::wellName(core::wellRow(well), core::wellColumn(well)); }
std::string rowLetter(const core::ReadOut&, int well) { return std::string(1, static_cast<char>('A' + core::wellRow(well))); }
std::string columnNumber(const core::ReadOut&, int well) { return numberText(core::wellColumn(well) + 1); }
std::string measurementFilter(const core::ReadOut& read, int) { return csvText(read.measurementFilter); }
std::string referenceFilter(const core::ReadOut& read, int) { return csvText(read.referenceFilter); }
std::string cycleNumber(const core::ReadOut& read, int) { return numberText(read.cycle); }

}  // namespace

const LongColumns& exportLongColumns() {
    // Built on the first call and kept, so the returned reference stays valid. The order here is
    // the column order in the file; entries marked true are worked out once per read.
    static const LongColumns columns{
        {"read_id", [](const core::ReadOut& read, int) { return csvText(read.id); }, true},
        {"time", [](const core::ReadOut& read, int) { return csvText(isoTime(read)); }, true},
        {"well", wellNameOf},
        {"row", rowLetter},
        {"column", columnNumber},
        {"measurement_filter", measurementFilter, true},
        {"reference_filter", referenceFilter, true},
        {"measurement_count", [](const core::ReadOut& read, int w) { return optionalNumber(wellOf(read, w).measurement); }},
        {"reference_count", [](const core::ReadOut& read, int w) { return optionalNumber(wellOf(read, w).reference); }},
        {"value", [](const core::ReadOut& read, int w) { return optionalNumber(wellOf(read, w).value); }},
        {"note", [](const core::ReadOut& read, int) { return csvText(read.note); }, true},
    };
    return columns;
}

// Uses shownValue() where the export table writes the stored value and the raw counts.
const LongColumns& measurementLongColumns(bool series) {
    static const LongColumns single{
        {"well", wellNameOf},
        {"row", rowLetter},
        {"column", columnNumber},
        {"value", [](const core::ReadOut& read, int w) { return shownValue(wellOf(read, w)); }},
        {"filter", measurementFilter, true},
        {"reference", referenceFilter, true},
    };
    static const LongColumns repeated = [] {
        LongColumns columns{
            {"cycle", cycleNumber, true},
            {"elapsed_s", [](const core::ReadOut& read, int) { return secondsText(read.elapsedSeconds); }, true},
        };
        // The series table copies the single one behind its two cycle columns, so a column added
        // to single appears in both. single must be declared first, as this initializer reads it.
        columns.insert(columns.end(), single.begin(), single.end());
        return columns;
    }();
    return series ? repeated : single;
}

const PlateForm& measurementPlateForm(bool series) {
    static const PlateForm single{"row", shownValue, {}};
    // The cycle can be a lead column because it is the same for the whole read.
    static const PlateForm repeated{"row", shownValue, {{"cycle", cycleNumber, true}}};
    return series ? repeated : single;
}

ExportResult exportPlateCsv(const core::ReadOut& read, const std::string& path) {
    // Refused before the file is opened, so nothing is created on disk.
    if (const auto why = refusal(read)) return ExportResult::refused(*why);
    core::AtomicFile file(path);
    if (!file.open()) return ExportResult::failed(file.error());
    FileSink sink(file);
    writePlateCsv(read, sink);
    if (!file.commit().ok) return ExportResult::failed(file.error());
    return {ExportResult::Status::Written, {}, 1};
}

ExportResult writeLongCsv(const ReadOutSource& reads, TextSink& sink, const ExtrasOf& extrasOf) {
    // The header waits for the first read: its extras name the added columns.
    const core::ReadOut* read = reads();
    std::optional<ReadExtras> extras;
    // A refused read is not asked for extras; the loop below then returns the refusal.
    if (read && extrasOf && !refusal(*read)) extras = extrasOf(*read);
    const size_t columns = extras ? extras->longColumns.size() : 0;
    // Written even when the source is empty, which gives a table of headings and a count of 0.
    sink.write(longCsvHeader(exportLongColumns(), extras ? extras->longColumns : std::vector<std::string>{}));
    int count = 0;
    for (; read; read = reads()) {
        if (const auto why = refusal(*read)) return ExportResult::refused(*why);
        // The first read's extras were fetched for the header and are reused. Later reads are
        // asked only if that header has added columns, and their cells are matched to it by
        // position, not by name.
        if (count > 0 && columns > 0) extras = extrasOf(*read);
        writeLongCsvLines(*read, exportLongColumns(), sink, extras ? &*extras : nullptr, columns);
        ++count;
        if (sink.failed()) break;   // a full disk: the reason comes with the commit
    }
    return {ExportResult::Status::Written, {}, count};
}

ExportResult exportLongCsv(const ReadOutSource& reads, const std::string& path, const ExtrasOf& extrasOf) {
    core::AtomicFile file(path);
    if (!file.open()) return ExportResult::failed(file.error());
    FileSink sink(file);
    ExportResult result = writeLongCsv(reads, sink, extrasOf);
    if (!result.ok()) return result;   // the temporary file goes with `file`
    // A sink failure leaves writeLongCsv() with the status Written, so the commit decides whether
    // the export succeeded.
    if (!file.commit().ok) return ExportResult::failed(file.error());
    return result;
}

}  // namespace exports
