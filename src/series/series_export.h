#pragma once
// The three exports of a series, by form, and the file names offered for them.
#include <string>

#include "series/atomic_file.h"
#include "series/series.h"

namespace series {

enum class ExportForm { LongCsv, MatrixCsv, Xlsx };

WriteResult exportSeries(const Series& series, ExportForm form, const std::string& path);

// "series-<id>-long.csv", "series-<id>-matrix.csv", "series-<id>.xlsx"; the
// id keeps only letters, digits, '-' and '_'.
std::string proposedFileName(const Series& series, ExportForm form);

}  // namespace series
