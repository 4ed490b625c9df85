#pragma once
// Where the controller shows a kinetic series: the series window, or a
// double in tests. The view renders the reads it is handed and asks for
// exports; choosing the file and writing it (series::exportSeries) stay
// with whoever holds the series.
#include <functional>

#include "core/read_out.h"
#include "series/series.h"
#include "series/series_export.h"

namespace series {

class SeriesView {
public:
    virtual ~SeriesView() = default;
    // Shows `series` in place of what the view shows; a hidden view stays hidden.
    virtual void showSeries(const Series& series) = 0;
    // One more cycle as it arrives. A read of another series than the one
    // shown starts that series afresh.
    virtual void appendRead(const core::ReadOut& read) = 0;
    // Shows the view and brings it to the front.
    virtual void present() = 0;
    // Runs when the operator asks for an export of the series shown.
    virtual void setExportHandler(std::function<void(ExportForm form)> handler) = 0;
};

}  // namespace series
