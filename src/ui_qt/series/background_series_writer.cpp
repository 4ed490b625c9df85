#include "ui_qt/series/background_series_writer.h"

#include <QMetaObject>
#include <memory>

namespace ui_qt {

BackgroundSeriesWriter::BackgroundSeriesWriter(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(1); }

BackgroundSeriesWriter::~BackgroundSeriesWriter() { pool_.waitForDone(); }

void BackgroundSeriesWriter::write(series::Series series, series::ExportForm form, std::string path,
                                   series::ExportExtras extras, series::WriteDone done) {
    auto job = std::make_shared<series::Series>(std::move(series));
    // The writer outlives every job (its destructor waits for them), so the
    // completion can be queued to it; queued completions die with it.
    pool_.start([this, job, form, path = std::move(path), extras = std::move(extras), done = std::move(done)] {
        const ui::FileWrite result = series::exportSeries(*job, form, path, extras);
        QMetaObject::invokeMethod(
            this, [done, result] { if (done) done(result); }, Qt::QueuedConnection);
    });
}

}  // namespace ui_qt
