/*
 * Puts the series window behind the controller's view interface and builds it on first use.
 * Series, reads and requests to show it all go through window(), which builds once, wires the
 * export signal and then runs the whenBuilt hook. The export handler is looked up at each request,
 * so it may be set before or after the build.
 */
#include "ui_qt/series/qt_series_view.h"

#include "ui_qt/accessibility/accessibility.h"
#include "ui_qt/series/series_window.h"

namespace ui_qt {

QtSeriesView::QtSeriesView(QWidget* parent) : parent_(parent) {}

QtSeriesView::~QtSeriesView() {
    // The connected lambda holds this, and a window with a parent can outlive the view.
    QObject::disconnect(exportConnection_);
    if (!parent_) delete window_.data();
}

SeriesWindow* QtSeriesView::window() {
    if (!built_) {
        built_ = true;
        window_ = new SeriesWindow(parent_);
        a11y::window(window_.data());   // announced as a window, not a part of the main one
        exportConnection_ = QObject::connect(window_.data(), &SeriesWindow::exportRequested, window_.data(),
                                             [this](series::ExportForm form) {
                                                 if (onExport_) onExport_(form);
                                             });
        if (onBuilt_) onBuilt_(window_.data());
    }
    return window_.data();
}

void QtSeriesView::whenBuilt(std::function<void(SeriesWindow*)> hook) {
    onBuilt_ = std::move(hook);
    if (built_ && window_ && onBuilt_) onBuilt_(window_.data());
}

void QtSeriesView::showSeries(const series::Series& series) {
    if (auto* w = window()) w->setSeries(series);
}

void QtSeriesView::appendRead(const core::ReadOut& read) {
    auto* w = window();
    if (!w || w->appendRead(read)) return;
    // The window refused the read, so it gets an empty series under the read's id and then the
    // read again.
    w->setSeries(series::Series(read.seriesId));
    w->appendRead(read);
}

void QtSeriesView::present() {
    auto* w = window();
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
}

void QtSeriesView::setExportHandler(std::function<void(series::ExportForm form)> handler) {
    onExport_ = std::move(handler);
}

}  // namespace ui_qt
