#pragma once
// A spreadsheet (.xlsx) of reads through libxlsxwriter, numbers stored as
// numbers. The first sheet, "All wells", is the long table of every well of
// every read (the columns of the long CSV); then one sheet per read in
// plate shape, named by its number and date ("1 2024-03-05 14.07.09"),
// with a header block above the grid:
//   row 1  Plate Reader
//   row 2  Read id        | id
//   row 3  Time           | ISO 8601 time
//   row 4  Started        | ISO 8601 time of Start (when known)
//   row 5  Measurement filter | 450
//   row 6  Reference filter   | 620 (empty for a single-filter read)
//   row 7  Shaking        | medium, 10 s
//   row 8  Note           | the note kept with the read (empty without one)
//   row 9  the column numbers 1 … 12 from column B
//   rows 10 … 17  the row letter in column A, the 12 values from column B
// A read with extras (a plate layout's reduction, see read_extras.h) adds
// their columns to "All wells" (when the first read has them) and, after its
// plate sheet, one sheet per extra table, named by the read's number and the
// table's name ("1 Groups").
// The workbook is written in the library's constant-memory mode (a row at
// a time, through temporary files), then renamed into place.
#include <string>

#include "core/read_out.h"
#include "exports/export_result.h"
#include "exports/read_extras.h"
#include "exports/read_source.h"

namespace exports {

inline constexpr int kPlateSheetGridRow = 8;   // 0-based row of the column numbers

ExportResult exportXlsx(const ReadOutSource& reads, const std::string& path, const ExtrasOf& extrasOf = {});
ExportResult exportXlsx(const core::ReadOut& read, const std::string& path, const ExtrasOf& extrasOf = {});

}  // namespace exports
