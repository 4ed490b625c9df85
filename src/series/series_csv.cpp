#include "series/series_csv.h"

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
    std::string out;
    for (const auto& field : fields) out += ',' + exports::csvText(field);
    return out;
}

std::string detailsHeader() {
    std::string out;
    for (const auto& title : detailHeader()) out += ',' + title;
    return out;
}

void appendInt(std::string& row, long long value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) row.append(buffer, end);
}

}  // namespace

std::string numberText(double value) { return exports::numberText(value); }

std::string isoTime(system_clock::time_point at, int utcOffsetSeconds) {
    using namespace std::chrono;
    const auto local = floor<seconds>(at) + seconds(utcOffsetSeconds);
    const auto day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss time(local - day);
    const int offset = std::abs(utcOffsetSeconds);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), utcOffsetSeconds < 0 ? '-' : '+', offset / 3600,
                  offset % 3600 / 60);
    return buffer;
}

std::string csvTextField(std::string_view text) { return exports::csvText(text); }

void writeLongCsv(const Series& series, const Sink& sink, const std::string& programVersion) {
    sink("Series,Cycle,Elapsed (s),Time,Well,Value,Measurement count,Reference count" + detailsHeader() + "\n");
    const std::string id = csvTextField(series.id());
    const std::optional<double> interval = readInterval(series);
    std::string row;
    for (const auto& read : series.reads()) {
        if (read.failed) continue;
        const std::string details = detailsText(detailFields(read, interval, programVersion));
        std::string common = id;
        common += ',';
        appendInt(common, read.cycle);
        common += ',';
        appendNumber(common, read.elapsedSeconds);
        common += ',';
        common += isoTime(read.arrived, read.utcOffsetSeconds);
        common += ',';
        for (int r = 0; r < core::kRows; ++r)
            for (int c = 0; c < core::kColumns; ++c) {
                const auto& well = read.well(r, c);
                row = common;
                row += core::wellName(r, c);
                row += ',';
                if (well.value) appendNumber(row, *well.value);
                row += ',';
                if (well.measurement) appendInt(row, *well.measurement);
                row += ',';
                if (well.reference) appendInt(row, *well.reference);
                row += details;
                row += '\n';
                sink(row);
            }
    }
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
        for (const auto& well : read.wells) {
            row += ',';
            if (well.value) appendNumber(row, *well.value);
        }
        row += detailsText(detailFields(read, interval, programVersion));
        row += '\n';
        sink(row);
    }
}

}  // namespace series
