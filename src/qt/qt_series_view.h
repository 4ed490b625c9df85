#pragma once
// The series window behind the controller's series view.
#include <QMetaObject>
#include <QPointer>
#include <functional>

#include "series/series_view.h"

class QWidget;

namespace ui_qt {

class SeriesWindow;

class QtSeriesView : public series::SeriesView {
public:
    // The window is built hidden, as a window of its own (`parent` only
    // ties its lifetime and stacking to another window).
    explicit QtSeriesView(QWidget* parent = nullptr);
    ~QtSeriesView() override;

    void showSeries(const series::Series& series) override;
    void appendRead(const core::ReadOut& read) override;
    void present() override;
    void setExportHandler(std::function<void(series::ExportForm form)> handler) override;

    SeriesWindow* window() const { return window_; }

private:
    QPointer<SeriesWindow> window_;   // gone with its parent, if that goes first
    bool owned_ = false;
    QMetaObject::Connection exportConnection_;
    std::function<void(series::ExportForm)> onExport_;
};

}  // namespace ui_qt
