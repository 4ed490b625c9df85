/*
 * Writes a series to disk in the chosen form and makes up the label and file name it is offered
 * under. The CSV forms stream through writeThrough into an atomic file, once for the values and
 * once for the parameters, while the workbook form takes both in one call. Label and file name
 * draw on the same read, picked by firstRead, and on the first note found in the series.
 */
#include "series/series_export.h"

#include <cctype>

#include "core/atomic_file.h"
#include "exports/read_fields.h"
#include "series/series_csv.h"
#include "series/series_xlsx.h"

namespace series {

namespace {

// What `produce` hands its sink, written to the file at `path`.
ui::FileWrite writeThrough(const std::string& path, const std::function<void(const Sink&)>& produce) {
    core::AtomicFile file(path);
    if (!file.open()) return {false, file.error()};
    produce([&file](std::string_view bytes) { file.write(bytes); });
    return file.commit();
}

}  // namespace

ui::FileWrite exportSeries(const Series& series, ExportForm form, const std::string& path, const ExportExtras& extras) {
    ui::FileWrite values;
    switch (form) {
        case ExportForm::LongCsv:
            values = writeThrough(path, [&](const Sink& sink) { writeLongCsv(series, sink, extras.programVersion); });
            break;
        case ExportForm::MatrixCsv:
            values = writeThrough(path, [&](const Sink& sink) { writeMatrixCsv(series, sink, extras.programVersion); });
            break;
        case ExportForm::Xlsx:
            // Returns at once, as the parameters are passed along in `extras` and no second file
            // is needed.
            return writeXlsx(series, path, extras);
        default:
            return {false, "Unknown export form"};
    }
    // Without the values no parameters are written. If the parameters fail instead, the values'
    // file is already committed and stays.
    if (!values.ok) return values;
    return writeThrough(parameterCsvPath(path), [&](const Sink& sink) { writeParameterCsv(extras.parameters, sink); });
}

namespace {

// The first read that says when and with what the series was read.
const core::ReadOut* firstRead(const Series& series) {
    // Failed reads count here too. When no read has a filter or a date label the first one serves,
    // so null means an empty series.
    for (const core::ReadOut& read : series.reads())
        if (!read.measurementFilter.empty() || !read.dateLabel.empty()) return &read;
    return series.empty() ? nullptr : &series.reads().front();
}

// The note may come from a later read than the one firstRead picks.
std::string noteOf(const Series& series) {
    for (const core::ReadOut& read : series.reads())
        if (!read.note.empty()) return read.note;
    return {};
}

}  // namespace

// "2024-03-05 14:07:09", or "" when the read does not say when it was taken.
std::string timeOf(const core::ReadOut& read) {
    // Nineteen characters reach to the seconds and cut off what follows. The length check keeps a
    // shorter or empty text from being indexed at 10.
    std::string time = exports::isoTime(read).substr(0, 19);
    if (time.size() == 19) time[10] = ' ';
    return time;
}

std::string seriesLabel(const Series& series) {
    const core::ReadOut* first = firstRead(series);
    if (!first) return {};
    std::string label = timeOf(*first);
    auto add = [&label](const std::string& part) {
        if (part.empty()) return;
        label += (label.empty() ? "" : ", ") + part;
    };
    if (!first->measurementFilter.empty())
        add(first->measurementFilter + (first->referenceFilter.empty() ? "" : "/" + first->referenceFilter));
    add(noteOf(series));
    return label;
}

std::string nameFilter(ExportForm form) {
    return form == ExportForm::Xlsx ? "Excel workbook (*.xlsx)" : "CSV (*.csv)";
}

std::string proposedFileName(const Series& series, ExportForm form) {
    std::string name = "Series";
    if (const core::ReadOut* first = firstRead(series)) {
        std::string label = timeOf(*first);
        if (!first->measurementFilter.empty()) {
            // Joined by '-' where the label has '/', which the loop below would turn into a blank.
            label += " " + first->measurementFilter;
            if (!first->referenceFilter.empty()) label += "-" + first->referenceFilter;
        }
        if (const std::string note = noteOf(series); !note.empty()) label += " " + note;
        // Letters of any script, digits, blanks, '-', '_', '.', ','; a
        // separator or a control character becomes a blank, ':' a '-'.
        std::string kept;
        // Goes byte by byte: those from 0x80 up belong to UTF-8 sequences and are kept, so letters
        // beyond ASCII stay whole. A run of dropped characters leaves one blank, and none at the
        // start: "plate 7 / b" becomes "plate 7 b".
        for (const char c : label) {
            const auto u = static_cast<unsigned char>(c);
            if (c == ':') kept += '-';
            else if (u >= 0x80 || std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == ',') kept += c;
            else if (!kept.empty() && kept.back() != ' ') kept += ' ';
        }
        while (!kept.empty() && (kept.back() == ' ' || kept.back() == '.')) kept.pop_back();
        // A label with nothing left to keep adds no blank, which gives plain "Series long.csv".
        if (!kept.empty()) name += " " + kept;
    }
    switch (form) {
        case ExportForm::LongCsv: return name + " long.csv";
        case ExportForm::MatrixCsv: return name + " matrix.csv";
        case ExportForm::Xlsx: return name + ".xlsx";
    }
    return name;
}

}  // namespace series
