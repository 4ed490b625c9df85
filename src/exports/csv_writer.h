#pragma once
// Comma-separated text of reads: UTF-8, fields quoted as RFC 4180 has it
// (a field holding a comma, a quote or a line break is quoted, its quotes
// doubled), lines ending in LF, "." in numbers whatever the locale.
//
// Plate shape: a header row "",1 … 12, then one row per plate row A … H,
// the row letter first, then the 12 values. The command line's tables are
// laid out by the same code with their own columns (see below).
// Long form: a header row, then one row per well of each read:
//   read_id,time,well,row,column,measurement_filter,reference_filter,
//   measurement_count,reference_count,value
// A field missing from a read (no reference count on a single-filter read)
// is empty. When the first read has extras (a plate layout's columns, see
// read_extras.h) their columns follow `value`, for every read of the file
// (empty for a read without them). A text field that a spreadsheet would take for a formula
// (starting with = + - @, a tab or a CR) is written with a leading "'".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_out.h"
#include "exports/export_result.h"
#include "exports/read_extras.h"
#include "exports/read_source.h"
#include "exports/text_sink.h"

namespace exports {

// One field, quoted where needed (numbers never need it).
std::string csvField(std::string_view text);
// A text field: neutralised against formulas, then quoted where needed.
std::string csvText(std::string_view text);

inline constexpr const char* kLongCsvHeader =
    "read_id,time,well,row,column,measurement_filter,reference_filter,measurement_count,reference_count,value,note\n";

// A column of a long table (a line per well of each read): its title and
// its field for one well of a read, as CSV text. A column that is the same
// for every well of a read (its id, its time) is worked out once per read.
struct LongColumn {
    std::string title;
    std::function<std::string(const core::ReadOut& read, int well)> field;
    bool perRead = false;
};
using LongColumns = std::vector<LongColumn>;

// The exports' long table, as kLongCsvHeader names its columns.
const LongColumns& exportLongColumns();
// The command line's: well,row,column,value,filter,reference (the value as
// the grid shows it); in a series cycle,elapsed_s in front.
const LongColumns& measurementLongColumns(bool series);

// The header line: the titles, then the added columns' names.
std::string longCsvHeader(const LongColumns& columns, const std::vector<std::string>& added = {});
// The read's 96 lines; `added` more fields at the end of each, filled from
// `extras` where it has them.
void writeLongCsvLines(const core::ReadOut& read, const LongColumns& columns, TextSink& sink,
                       const ReadExtras* extras = nullptr, size_t added = 0);

// A plate-shaped table: a header line (the corner, then 1 … 12), then a
// line per plate row A … H, the row letter first, then the 12 wells' cells.
// `lead` columns (the same for every line of a read) go in front.
struct PlateForm {
    std::string corner;                                          // "" or "row"
    std::function<std::string(const core::WellReading&)> cell;   // the value's number when empty
    LongColumns lead;
};
// The command line's: "row" in the corner and the value as the grid shows
// it; in a series the cycle in front.
const PlateForm& measurementPlateForm(bool series);

std::string plateCsvHeader(const PlateForm& form = {});
void writePlateCsvLines(const core::ReadOut& read, TextSink& sink, const PlateForm& form = {});

// These write a read whatever its state; the export functions below
// refuse a failed read first.
void writePlateCsv(const core::ReadOut& read, TextSink& sink);

// To a file at `path`, through a temporary file.
ExportResult exportPlateCsv(const core::ReadOut& read, const std::string& path);
// All reads of the source in one long table; a failed read refuses the
// whole export and no file is written.
ExportResult exportLongCsv(const ReadOutSource& reads, const std::string& path, const ExtrasOf& extrasOf = {});
// The same to a sink (benchmarks, tests); stops at a failed read.
ExportResult writeLongCsv(const ReadOutSource& reads, TextSink& sink, const ExtrasOf& extrasOf = {});

}  // namespace exports
