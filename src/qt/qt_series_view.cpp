/*
 * Passes series, reads and export requests between the caller and a SeriesWindow. The window may
 * go first with its parent, so the calls that use it check the guarded pointer and do nothing once
 * it is gone.
 */
#include "qt/qt_series_view.h"

#include "qt/series_window.h"

namespace ui_qt {

QtSeriesView::QtSeriesView(QWidget* parent) : window_(new SeriesWindow(parent)), owned_(parent == nullptr) {
    exportConnection_ = QObject::connect(window_.data(), &SeriesWindow::exportRequested, window_.data(),
                                         [this](series::ExportForm form) {
        if (onExport_) onExport_(form);
    });
}

QtSeriesView::~QtSeriesView() {
    // The connection's lambda holds this, and a window with a parent may outlive the view.
    QObject::disconnect(exportConnection_);
    if (owned_) delete window_.data();
}

void QtSeriesView::showSeries(const series::Series& series) {
    if (window_) window_->setSeries(series);
}

void QtSeriesView::appendRead(const core::ReadOut& read) {
    // A read the window does not accept starts a new, empty series under the read's own id and is
    // then appended to that.
    if (!window_ || window_->appendRead(read)) return;
    window_->setSeries(series::Series(read.seriesId));
    window_->appendRead(read);
}

void QtSeriesView::present() {
    if (!window_) return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void QtSeriesView::setExportHandler(std::function<void(series::ExportForm form)> handler) {
    onExport_ = std::move(handler);
}

}  // namespace ui_qt
