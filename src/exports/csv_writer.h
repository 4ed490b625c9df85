#pragma once
// Comma-separated text of reads: UTF-8, fields quoted as RFC 4180 has it
// (a field holding a comma, a quote or a line break is quoted, its quotes
// doubled), lines ending in LF, "." in numbers whatever the locale.
//
// Plate shape: a header row "",1 … 12, then one row per plate row A … H,
// the row letter first, then the 12 values.
// Long form: a header row, then one row per well of each read:
//   read_id,time,well,row,column,measurement_filter,reference_filter,
//   measurement_count,reference_count,value
// A field missing from a read (no reference count on a single-filter read)
// is empty. When the first read has extras (a plate layout's columns, see
// read_extras.h) their columns follow `value`, for every read of the file
// (empty for a read without them). A text field that a spreadsheet would take for a formula
// (starting with = + - @, a tab or a CR) is written with a leading "'".
#include <string>
#include <string_view>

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

// These write a read whatever its state; the export functions below
// refuse a failed read first.
void writePlateCsv(const core::ReadOut& read, TextSink& sink);
// `columns` added columns, filled from `extras` where it has them.
void writeLongCsvRows(const core::ReadOut& read, TextSink& sink, const ReadExtras* extras = nullptr,
                      size_t columns = 0);

// To a file at `path`, through a temporary file.
ExportResult exportPlateCsv(const core::ReadOut& read, const std::string& path);
// All reads of the source in one long table; a failed read refuses the
// whole export and no file is written.
ExportResult exportLongCsv(const ReadOutSource& reads, const std::string& path, const ExtrasOf& extrasOf = {});
// The same to a sink (benchmarks, tests); stops at a failed read.
ExportResult writeLongCsv(const ReadOutSource& reads, TextSink& sink, const ExtrasOf& extrasOf = {});

}  // namespace exports
