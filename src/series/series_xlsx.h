#pragma once
// A series as an .xlsx workbook: the sheet "Long form" and the sheet
// "Matrix", laid out as the two CSV forms, and the sheet "Parameters" with
// the kinetic parameters; numbers stored as numbers.
#include <string>

#include "core/files.h"
#include "series/series.h"
#include "series/series_details.h"

namespace series {

inline constexpr const char* kLongSheet = "Long form";
inline constexpr const char* kMatrixSheet = "Matrix";
inline constexpr const char* kParameterSheet = "Parameters";

ui::FileWrite writeXlsx(const Series& series, const std::string& path, const ExportExtras& extras = {});

}  // namespace series
