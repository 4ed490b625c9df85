#pragma once
// A series as an .xlsx workbook: the sheet "Long form" and the sheet
// "Matrix", laid out as the two CSV forms, numbers stored as numbers.
#include <string>

#include "series/atomic_file.h"
#include "series/series.h"

namespace series {

inline constexpr const char* kLongSheet = "Long form";
inline constexpr const char* kMatrixSheet = "Matrix";

WriteResult writeXlsx(const Series& series, const std::string& path);

}  // namespace series
