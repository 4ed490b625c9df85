// The controller's series view over the series window: live reads extend the
// series shown, a read of a new series starts it afresh, an export request
// reaches the handler with its form.
#include <gtest/gtest.h>

#include <QPushButton>

#include "ui_qt/series/qt_series_view.h"
#include "ui_qt/series/series_window.h"
#include "series_fixture.h"
#include "widgets/gui_input.h"

namespace {

using series_testing::makeRead;

std::optional<double> one(int) { return 1.0; }

TEST(QtSeriesView, FeedsTheWindowCycleByCycle) {
    ui_qt::QtSeriesView view;
    view.appendRead(makeRead("run-1", 1, 0, one));
    view.appendRead(makeRead("run-1", 2, 30, one));
    EXPECT_FALSE(view.window()->isVisible());   // fed while hidden
    EXPECT_EQ(view.window()->series().size(), 2u);

    view.appendRead(makeRead("run-2", 1, 0, one));   // the next run
    EXPECT_EQ(view.window()->series().id(), "run-2");
    EXPECT_EQ(view.window()->series().size(), 1u);

    view.showSeries(series_testing::linearSeries("old", 4));
    EXPECT_EQ(view.window()->series().id(), "old");
    view.present();
    EXPECT_TRUE(gui::waitFor([&] { return view.window()->isVisible(); }));
}

TEST(QtSeriesView, HandsExportRequestsOn) {
    ui_qt::QtSeriesView view;
    view.showSeries(series_testing::linearSeries("s", 2));
    std::vector<series::ExportForm> asked;
    view.setExportHandler([&](series::ExportForm form) { asked.push_back(form); });
    view.window()->exportMatrixCsvButton->click();
    EXPECT_EQ(asked, std::vector<series::ExportForm>{series::ExportForm::MatrixCsv});
}

// A parent that goes first takes the window with it; the view stays safe.
TEST(QtSeriesView, OutlivesAParentThatGoesFirst) {
    auto* parent = new QWidget;
    ui_qt::QtSeriesView view(parent);
    EXPECT_TRUE(view.window()->isWindow());
    delete parent;
    EXPECT_EQ(view.window(), nullptr);
    view.appendRead(makeRead("s", 1, 0, one));
    view.present();
}

}  // namespace
