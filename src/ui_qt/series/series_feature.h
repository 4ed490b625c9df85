#pragma once
// The series window and its files: repeated reads feed it as they arrive;
// its exports (CSV, .xlsx) are written on a thread of their own with the
// parameter table as the window groups the wells; the series report goes
// to a PDF file or to paper; a layout file groups the wells.
#include <memory>
#include <optional>

#include "core/platform.h"
#include "core/read_out.h"
#include "series/series.h"
#include "series/series_details.h"

class QAction;
class QWidget;

namespace ui_qt {

class BackgroundSeriesWriter;
class QtSeriesView;

class SeriesFeature {
public:
    // `parent` ties the window's lifetime and stacking to another window.
    explicit SeriesFeature(QWidget* parent);
    ~SeriesFeature();
    SeriesFeature(const SeriesFeature&) = delete;
    SeriesFeature& operator=(const SeriesFeature&) = delete;

    // Ties the window's requests to the platform's panels, files and
    // alerts, and the menu's Series entry to the window.
    void connect(const core::Platform& platform, QAction* menuEntry);
    // A read of a series (one with a series id); other reads are not for it.
    void seriesRead(const core::ReadOut& read);
    // A series found again (in the history): shown whole in the window.
    void showSeries(const series::Series& found);

private:
    series::ExportExtras exportExtras() const;

    std::unique_ptr<QtSeriesView> view_;
    std::unique_ptr<BackgroundSeriesWriter> writer_;
    std::optional<series::Series> series_;
    ui::Timers* timers_ = nullptr;
};

}  // namespace ui_qt
