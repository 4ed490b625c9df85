#pragma once
// Writes series exports on a worker thread; the completion runs on the main
// loop. Writes still running when the writer goes are finished first.
#include <QObject>
#include <QThreadPool>

#include "series/series_writer.h"

namespace ui_qt {

class BackgroundSeriesWriter : public QObject, public series::SeriesWriter {
    Q_OBJECT
public:
    explicit BackgroundSeriesWriter(QObject* parent = nullptr);
    ~BackgroundSeriesWriter() override;
    void write(series::Series series, series::ExportForm form, std::string path, series::ExportExtras extras,
               series::WriteDone done) override;

private:
    QThreadPool pool_;
};

}  // namespace ui_qt
