#include "exports/csv_writer.h"

#include "core/plate.h"
#include "exports/atomic_file.h"
#include "exports/read_fields.h"

namespace exports {

namespace {

std::string optionalNumber(const std::optional<int>& count) { return count ? numberText(*count) : std::string(); }
std::string optionalNumber(const std::optional<double>& value) { return value ? numberText(*value) : std::string(); }

}  // namespace

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    for (const char c : text) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::string csvText(std::string_view text) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return csvField("'" + std::string(text));
    return csvField(text);
}

void writePlateCsv(const core::ReadOut& read, TextSink& sink) {
    std::string line;
    for (int c = 0; c < core::kColumns; ++c) line += "," + numberText(c + 1);
    line += '\n';
    sink.write(line);
    for (int r = 0; r < core::kRows; ++r) {
        line.assign(1, static_cast<char>('A' + r));
        for (int c = 0; c < core::kColumns; ++c) {
            line += ',';
            line += optionalNumber(read.well(r, c).value);
        }
        line += '\n';
        sink.write(line);
    }
}

std::string extraCsvField(const ExtraCell& cell) {
    if (const auto* number = std::get_if<double>(&cell)) return numberText(*number);
    if (const auto* text = std::get_if<std::string>(&cell)) return csvText(*text);
    return {};
}

void writeLongCsvRows(const core::ReadOut& read, TextSink& sink, const ReadExtras* extras, size_t columns) {
    // The fields that are the same for every well of the read.
    const std::string head = csvText(read.id) + "," + csvText(isoTime(read)) + ",";
    const std::string filters = csvText(read.measurementFilter) + "," + csvText(read.referenceFilter) + ",";
    std::string rows;
    rows.reserve(static_cast<size_t>(core::kWells) * (head.size() + filters.size() + 40));
    for (int i = 0; i < core::kWells; ++i) {
        const int r = core::wellRow(i);
        const int c = core::wellColumn(i);
        const core::WellReading& well = read.wells[static_cast<size_t>(i)];
        rows += head;
        rows += core::wellName(r, c);
        rows += ',';
        rows += static_cast<char>('A' + r);
        rows += ',';
        rows += numberText(c + 1);
        rows += ',';
        rows += filters;
        rows += optionalNumber(well.measurement);
        rows += ',';
        rows += optionalNumber(well.reference);
        rows += ',';
        rows += optionalNumber(well.value);
        rows += ',';
        rows += csvText(read.note);
        for (size_t j = 0; j < columns; ++j) {
            rows += ',';
            if (extras && j < extras->wells[static_cast<size_t>(i)].size())
                rows += extraCsvField(extras->wells[static_cast<size_t>(i)][j]);
        }
        rows += '\n';
    }
    sink.write(rows);
}

ExportResult exportPlateCsv(const core::ReadOut& read, const std::string& path) {
    if (const auto why = refusal(read)) return ExportResult::refused(*why);
    AtomicFile file(path);
    if (!file.open()) return ExportResult::failed(file.error());
    writePlateCsv(read, file);
    if (!file.commit()) return ExportResult::failed(file.error());
    return {ExportResult::Status::Written, {}, 1};
}

ExportResult writeLongCsv(const ReadOutSource& reads, TextSink& sink, const ExtrasOf& extrasOf) {
    // The header waits for the first read: its extras name the added columns.
    const core::ReadOut* read = reads();
    std::optional<ReadExtras> extras;
    if (read && extrasOf && !refusal(*read)) extras = extrasOf(*read);
    const size_t columns = extras ? extras->longColumns.size() : 0;
    if (columns == 0) {
        sink.write(kLongCsvHeader);
    } else {
        std::string header(kLongCsvHeader, std::char_traits<char>::length(kLongCsvHeader) - 1);
        for (const std::string& name : extras->longColumns) header += "," + csvText(name);
        sink.write(header + "\n");
    }
    int count = 0;
    for (; read; read = reads()) {
        if (const auto why = refusal(*read)) return ExportResult::refused(*why);
        if (count > 0 && columns > 0) extras = extrasOf(*read);
        writeLongCsvRows(*read, sink, extras ? &*extras : nullptr, columns);
        ++count;
        if (sink.failed()) break;   // a full disk: the reason comes with the commit
    }
    return {ExportResult::Status::Written, {}, count};
}

ExportResult exportLongCsv(const ReadOutSource& reads, const std::string& path, const ExtrasOf& extrasOf) {
    AtomicFile file(path);
    if (!file.open()) return ExportResult::failed(file.error());
    ExportResult result = writeLongCsv(reads, file, extrasOf);
    if (!result.ok()) return result;   // the temporary file goes with `file`
    if (!file.commit()) return ExportResult::failed(file.error());
    return result;
}

}  // namespace exports
