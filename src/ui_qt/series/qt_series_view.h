#pragma once
// The series window behind the controller's series view. The window is
// built at the first read, series or request to show it, so a program that
// never runs a series never pays for it.
#include <QMetaObject>
#include <QPointer>
#include <functional>

#include "series/series_view.h"

class QWidget;

namespace ui_qt {

class SeriesWindow;

class QtSeriesView : public series::SeriesView {
public:
    // The window will be a window of its own; `parent` only ties its
    // lifetime and stacking to another window.
    explicit QtSeriesView(QWidget* parent = nullptr);
    ~QtSeriesView() override;
    QtSeriesView(const QtSeriesView&) = delete;
    QtSeriesView& operator=(const QtSeriesView&) = delete;

    void showSeries(const series::Series& series) override;
    void appendRead(const core::ReadOut& read) override;
    void present() override;
    void setExportHandler(std::function<void(series::ExportForm form)> handler) override;

    // The window, built now if it was not yet; nullptr once its parent
    // has taken it away.
    SeriesWindow* window();
    // Runs with the window once it is built (at once when it is).
    void whenBuilt(std::function<void(SeriesWindow*)> hook);

private:
    QWidget* parent_;
    bool built_ = false;
    QPointer<SeriesWindow> window_;
    QMetaObject::Connection exportConnection_;
    std::function<void(series::ExportForm)> onExport_;
    std::function<void(SeriesWindow*)> onBuilt_;
};

}  // namespace ui_qt
