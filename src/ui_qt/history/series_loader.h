#pragma once
// A series found again in the archive: every read of it, in cycle order,
// as the series window shows it (also after the program was restarted).
#include <string>

#include "series/series.h"
#include "storage/archive.h"

namespace ui_qt {

// NotFound when the archive holds no read of the series.
storage::Result<series::Series> loadSeries(storage::Archive& archive, const std::string& seriesId);

}  // namespace ui_qt
