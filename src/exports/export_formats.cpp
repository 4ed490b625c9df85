/*
 * Keeps the lists of formats offered for one read or for several, settles format and file name
 * from what was typed, and passes the reads to the writer of that format. An entry's position in
 * its list is also the index of its name filter in the panel, so nameFilters() and formatForName()
 * must be given the same list.
 */
#include "exports/export_formats.h"

#include <algorithm>
#include <cctype>

#include "exports/asm_json.h"
#include "exports/csv_writer.h"
#include "exports/read_fields.h"
#include "exports/xlsx_writer.h"

namespace exports {

namespace {

const FormatEntry kPlate{ExportFormat::PlateCsv, "CSV, plate shape (*.csv)", ".csv"};
const FormatEntry kLong{ExportFormat::LongCsv, "CSV, one row per well (*.csv)", ".csv"};
const FormatEntry kXlsx{ExportFormat::Xlsx, "Excel workbook (*.xlsx)", ".xlsx"};
const FormatEntry kAsm{ExportFormat::Asm, "Allotrope Simple Model JSON (*.json)", ".json"};

}  // namespace

const std::vector<FormatEntry>& readFormats() {
    static const std::vector<FormatEntry> kFormats{kPlate, kLong, kXlsx, kAsm};
    return kFormats;
}

const std::vector<FormatEntry>& historyFormats() {
    static const std::vector<FormatEntry> kFormats{kLong, kXlsx, kAsm};
    return kFormats;
}

std::vector<std::string> nameFilters(const std::vector<FormatEntry>& formats) {
    std::vector<std::string> filters;
    for (const FormatEntry& entry : formats) filters.push_back(entry.nameFilter);
    return filters;
}

std::string withExtension(const std::string& path, const FormatEntry& format) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only inside the last path component and not as its first character after a
    // slash: "/run.5/plate" and "/tmp/.csv" both get the extension appended, while
    // "/tmp/plate.txt" stays.
    const bool hasOwn = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return hasOwn ? path : path + format.extension;
}

namespace {
bool endsWithNoCase(const std::string& text, const std::string& end) {
    // The comparison below walks `text` back for the full length of `end`, so `text` must not be
    // shorter. Equal length is turned down too: a name that is just ".csv" has no stem.
    if (end.empty() || text.size() <= end.size()) return false;
    return std::equal(end.rbegin(), end.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}
}  // namespace

const FormatEntry& formatForName(const std::string& path, const std::vector<FormatEntry>& formats, size_t chosen) {
    const FormatEntry& offered = formats.at(chosen < formats.size() ? chosen : 0);
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    // The chosen entry is tried first because two entries share ".csv": "plate.csv" with the
    // one-row-per-well type chosen keeps that type. With the workbook chosen, the loop takes the
    // first CSV entry of the list, which is the plate shape in readFormats() and the long form in
    // historyFormats().
    if (endsWithNoCase(name, offered.extension)) return offered;
    for (const FormatEntry& entry : formats)
        if (endsWithNoCase(name, entry.extension)) return entry;
    return offered;
}

ExportResult exportRead(ExportFormat format, const core::ReadOut& read, const std::string& path,
                        const ExtrasOf& extrasOf) {
    switch (format) {
        case ExportFormat::PlateCsv:
            return exportPlateCsv(read, path);
        case ExportFormat::LongCsv:
            return exportLongCsv(readsOf({&read, 1}), path, extrasOf);
        case ExportFormat::Xlsx:
            return exportXlsx(read, path, extrasOf);
        case ExportFormat::Asm:
            // A failed read is turned away here, before exportAsm() is called and given a path.
            if (const auto why = refusal(read)) return ExportResult::refused(*why);
            return exportAsm(readsOf({&read, 1}), path);
    }
    return ExportResult::failed("Unknown format");
}

ExportResult exportReads(ExportFormat format, const ReadOutSource& reads, const std::string& path,
                         const ExtrasOf& extrasOf) {
    switch (format) {
        case ExportFormat::PlateCsv: {
            const core::ReadOut* first = reads();
            if (!first) return ExportResult::refused("No read is chosen.");
            // Copied before the source is asked again, so the export does not depend on the first
            // pointer outlasting the second call. That second call is how a further read is
            // noticed; null means there is none.
            const core::ReadOut one = *first;
            if (reads()) return ExportResult::refused("A plate-shaped CSV file holds one read; choose one row per well or the spreadsheet.");
            return exportPlateCsv(one, path);
        }
        case ExportFormat::LongCsv:
            return exportLongCsv(reads, path, extrasOf);
        case ExportFormat::Xlsx:
            return exportXlsx(reads, path, extrasOf);
        case ExportFormat::Asm:
            return exportAsm(reads, path);
    }
    return ExportResult::failed("Unknown format");
}

}  // namespace exports
