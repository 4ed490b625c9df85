#include "ui_qt/history/series_loader.h"

namespace ui_qt {

storage::Result<series::Series> loadSeries(storage::Archive& archive, const std::string& seriesId) {
    series::Series series(seriesId);
    storage::HistoryFilter only;
    only.seriesId = seriesId;
    // A series has at most a thousand reads.
    const storage::Result<storage::HistoryPage> rows = archive.history(only, std::nullopt, 0, 100000);
    if (!rows.ok()) return {series, rows.fault};
    if (rows.value.rows.empty()) return {series, {storage::FaultKind::NotFound, "No read of this series is archived."}};
    // The history lists them newest first; the series takes them in cycle order.
    for (auto it = rows.value.rows.rbegin(); it != rows.value.rows.rend(); ++it) {
        storage::Result<core::ReadOut> read = archive.load(it->id);
        if (!read.ok()) return {series, read.fault};
        series.append(read.value);
    }
    return {std::move(series), {}};
}

}  // namespace ui_qt
