#pragma once
// The three exports of a series, by form, and the file names offered for them.
#include <string>

#include "core/files.h"
#include "series/series.h"
#include "series/series_details.h"

namespace series {

enum class ExportForm { LongCsv, MatrixCsv, Xlsx };

// The .xlsx holds the parameters as a sheet; a CSV form writes them to a
// CSV file of their own beside it (parameterCsvPath), as a spreadsheet
// opens one table per CSV file. The values' file is written first; a
// failure of either is the export's failure.
ui::FileWrite exportSeries(const Series& series, ExportForm form, const std::string& path,
                         const ExportExtras& extras = {});

// The save panel's name filter for the form: "CSV (*.csv)", "Excel workbook (*.xlsx)".
std::string nameFilter(ExportForm form);

// What names a series for the operator: the first read's date and time, the
// filters and the series' note, "2024-03-05 14:07:09, 450/620, plate 7";
// "" before the first read.
std::string seriesLabel(const Series& series);

// "Series 2024-03-05 14-07-09 450-620 plate 7 long.csv", "… matrix.csv",
// "… .xlsx": the label with every character that a file name cannot hold
// (or that would lead out of the folder) left out; "Series long.csv" and so
// on before the first read.
std::string proposedFileName(const Series& series, ExportForm form);

}  // namespace series
