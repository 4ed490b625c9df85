/*
 * Turns a series into CSV text and passes it to a sink piece by piece, so the whole export is not
 * gathered in memory here. The long form describes its columns as titles with functions and leaves
 * the lines to the exports' writer, which reaches the sink through SinkText. The matrix form
 * builds each row itself. Both skip failed reads and work out the interval once from the whole
 * series before writing rows.
 */
#include "series/series_csv.h"

#include "core/iso_time.h"
#include "exports/csv_writer.h"
#include "exports/read_fields.h"
#include "series/series_details.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace series {

namespace {

using std::chrono::system_clock;

// An empty field for a value that is not a number.
void appendNumber(std::string& row, double value) { row += exports::numberText(value); }

// ",450,620,…": the read's details after the existing columns.
std::string detailsText(const std::vector<std::string>& fields) {
    // Each field brings its own leading comma, so the text can be appended straight after the last
    // value of a row.
    std::string out;
    for (const auto& field : fields) out += ',' + exports::csvText(field);
    return out;
}

std::string detailsHeader() {
    std::string out;
    for (const auto& title : detailHeader()) out += ',' + title;
    return out;
}

// The longest long long takes 20 characters with its sign, so 24 bytes suffice; to_chars ignores
// the locale and adds no grouping.
void appendInt(std::string& row, long long value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) row.append(buffer, end);
}

// The text sink the exports' layouts write to, handing it on.
class SinkText final : public exports::TextSink {
public:
    explicit SinkText(const Sink& sink) : sink_(sink) {}
    void write(std::string_view text) override { sink_(text); }

private:
    // Held by reference: the sink has to outlive this object.
    const Sink& sink_;
};

}  // namespace

std::string numberText(double value) { return exports::numberText(value); }

std::string csvTextField(std::string_view text) { return exports::csvText(text); }

void writeLongCsv(const Series& series, const Sink& sink, const std::string& programVersion) {
    const std::string id = csvTextField(series.id());
    const std::optional<double> interval = readInterval(series);
    auto wellOf = [](const core::ReadOut& read, int well) -> const core::WellReading& {
        return read.wells[static_cast<size_t>(well)];
    };
    // A count that is absent gives an empty field, which keeps it apart from a count of 0.
    auto count = [](const std::optional<int>& n) { return n ? exports::numberText(*n) : std::string(); };
    // The closing `true` stands on just those columns whose function ignores the well, so their
    // text is the same for all wells of a read. The functions capture locals by reference, so
    // `columns` must not outlive this call.
    exports::LongColumns columns{
        {"Series", [&id](const core::ReadOut&, int) { return id; }, true},
        {"Cycle", [](const core::ReadOut& read, int) { return exports::numberText(read.cycle); }, true},
        {"Elapsed (s)", [](const core::ReadOut& read, int) { return exports::numberText(read.elapsedSeconds); }, true},
        {"Time", [](const core::ReadOut& read, int) { return core::isoTime(read.arrived, read.utcOffsetSeconds); }, true},
        {"Well", [](const core::ReadOut&, int well) { return core::wellName(core::wellRow(well), core::wellColumn(well)); }},
        {"Value", [&wellOf](const core::ReadOut& read, int well) {
             const auto& value = wellOf(read, well).value;
             return value ? exports::numberText(*value) : std::string();
         }},
        {"Measurement count", [&](const core::ReadOut& read, int well) { return count(wellOf(read, well).measurement); }},
        {"Reference count", [&](const core::ReadOut& read, int well) { return count(wellOf(read, well).reference); }},
    };
    // How the series was read, after the columns it always had.
    const std::vector<std::string> titles = detailHeader();
    for (size_t k = 0; k < titles.size(); ++k)
        columns.push_back({titles[k],
                           [&, k](const core::ReadOut& read, int) {
                               // detailFields returns its fields in the order of detailHeader, so
                               // k picks the field for title k. k is captured by value because it
                               // changes with each pass, while these functions run only after the
                               // loop.
                               return csvTextField(detailFields(read, interval, programVersion)[k]);
                           },
                           true});
    SinkText out(sink);
    out.write(exports::longCsvHeader(columns));
    for (const auto& read : series.reads())
        if (!read.failed) exports::writeLongCsvLines(read, columns, out);
}

void writeMatrixCsv(const Series& series, const Sink& sink, const std::string& programVersion) {
    std::string row = "Cycle,Elapsed (s)";
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) row += ',' + core::wellName(r, c);
    row += detailsHeader();
    row += '\n';
    sink(row);
    const std::optional<double> interval = readInterval(series);
    for (const auto& read : series.reads()) {
        if (read.failed) continue;
        row.clear();
        appendInt(row, read.cycle);
        row += ',';
        appendNumber(row, read.elapsedSeconds);
        // Values follow the order of read.wells, while the header names wells row by row (A1, A2,
        // …); the two orders must agree.
        for (const auto& well : read.wells) {
            // The comma is written even without a value, so later wells stay under their titles.
            row += ',';
            if (well.value) appendNumber(row, *well.value);
        }
        row += detailsText(detailFields(read, interval, programVersion));
        row += '\n';
        sink(row);
    }
}

}  // namespace series
