#pragma once
// Writing an export of a series where the caller need not wait for it: a
// long series takes about a second as .xlsx, which the windows should not
// spend frozen. The writer works on its own copy of the series; `done`
// runs later, on the caller's thread, with the outcome.
#include <functional>
#include <string>

#include "core/files.h"
#include "series/series.h"
#include "series/series_export.h"

namespace series {

using WriteDone = std::function<void(const ui::FileWrite& result)>;

class SeriesWriter {
public:
    virtual ~SeriesWriter() = default;
    virtual void write(Series series, ExportForm form, std::string path, ExportExtras extras, WriteDone done) = 0;
};

// Writes at once and calls `done` before returning: for tests and tools.
class DirectSeriesWriter : public SeriesWriter {
public:
    void write(Series series, ExportForm form, std::string path, ExportExtras extras, WriteDone done) override {
        const ui::FileWrite result = exportSeries(series, form, path, extras);
        if (done) done(result);
    }
};

}  // namespace series
