// The series window under the offscreen platform, driven through the window
// system's input: 96 small charts, selection by mouse and keyboard puts the
// curves in the large chart, the slope table and heat map carry the slopes,
// new cycles extend everything, the export buttons ask for their form.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QValueAxis>

#include "ui_qt/series/series_window.h"
#include "series/viridis.h"
#include "series_fixture.h"
#include "widgets/gui_input.h"

namespace {

using series_testing::linearSeries;
using series_testing::linearValue;
using series_testing::makeRead;
using ui_qt::SeriesWindow;
using ui_qt::SlopeTableModel;
using ui_qt::SmallChart;

// Row 1, column 2 counted from zero, twelve wells to a row: index 14. Under linearValue its slope
// is 0.001 * (14 + 1) = 0.015 OD/s, the figure several tests expect for B3.
constexpr int kB3 = core::wellIndex(1, 2);

// Sends a press and a release with Ctrl held to the middle of the widget, by way of its top-level
// window, so that the window finds the child under the pointer as it does for real input. The
// window must have been shown: windowHandle() is null until there is a native window.
void ctrlClick(QWidget* widget) {
    // Static, so the time keeps rising from one call to the next. The 1000 ms steps put successive
    // presses further apart than the usual double-click interval; closer ones could arrive as a
    // double click.
    static int timestamp = 1;
    QWidget* top = widget->window();
    const QPointF local = widget->mapTo(top, QPointF(widget->width() / 2.0, widget->height() / 2.0));
    const QPointF global = top->mapToGlobal(local);
    // The first button argument is the state after the event, the second the button that changed:
    // left and left for the press, none and left for the release.
    qt_handleMouseEvent(top->windowHandle(), local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::ControlModifier, timestamp += 1000);
    qt_handleMouseEvent(top->windowHandle(), local, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::ControlModifier, timestamp += 1000);
    // Runs whatever the click left queued, so the caller sees the window after the selection has
    // changed.
    QCoreApplication::processEvents();
}

// The curves of the large chart: name and points.
std::vector<std::pair<QString, QList<QPointF>>> curves(const SeriesWindow& window) {
    std::vector<std::pair<QString, QList<QPointF>>> out;
    for (auto* s : window.chart->series()) {
        // The cast gives null for a series of another kind, which is left out of the result.
        auto* line = qobject_cast<QLineSeries*>(s);
        if (line) out.emplace_back(line->name(), line->points());
    }
    return out;
}

// The points a well should show after that many cycles, in the 30 s spacing of the fixture's
// series. The counter starts at 0 while cycles are numbered from 1, so three cycles give the times
// 0, 30 and 60.
QList<QPointF> linearCurve(int well, int cycles) {
    QList<QPointF> out;
    for (int c = 0; c < cycles; ++c) out << QPointF(c * 30.0, linearValue(well, c * 30.0));
    return out;
}

// Reads the text a user sees in the table. The row equals the well index only in plate order; once
// the table is sorted by steepness it is a rank, so callers then pass a position rather than a
// well.
QString tableText(const SeriesWindow& window, int well, int column) {
    auto* model = window.slopeTable->model();
    return model->data(model->index(well, column), Qt::DisplayRole).toString();
}

// Gives each test its own visible window holding cycles 1 to 3 of "kin-7", read at 0, 30 and 60 s,
// with nothing selected. A failed assertion in SetUp keeps the test body from running.
class SeriesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setSeries(linearSeries("kin-7", 3));
        // Key events go to the focus widget of the active window, so the keyboard test depends on
        // this wait.
        ASSERT_TRUE(gui::showActive(&window));
    }
    // Finds a small chart by its object name, such as "smallChart_B3". A name that matches no
    // child gives null.
    SmallChart* chart(const char* well) {
        return window.findChild<SmallChart*>(QStringLiteral("smallChart_") + QLatin1String(well));
    }
    SeriesWindow window;
};

// Checks the opening state before any input: one visible chart for each well name, the large chart
// empty because nothing is selected, and titles and status taken from the series.
TEST_F(SeriesWindowTest, ShowsAPlateOfNinetySixSmallCharts) {
    const auto charts = window.findChildren<SmallChart*>();
    ASSERT_EQ(charts.size(), 96);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 12; ++c) {
            const std::string name = core::wellName(r, c);
            SmallChart* small = chart(name.c_str());
            ASSERT_NE(small, nullptr) << name;
            EXPECT_TRUE(small->isVisible());
            EXPECT_EQ(small->accessibleName().toStdString(), name);
            EXPECT_TRUE(small->accessibleDescription().startsWith("3 points, last")) << name;
        }
    EXPECT_TRUE(curves(window).empty());
    EXPECT_EQ(window.timeAxis->titleText(), "Time (s)");
    EXPECT_EQ(window.valueAxis->titleText(), "OD");
    EXPECT_EQ(window.status->text(), "3 reads, last cycle 3 at 60 s");
    // Named for the operator by when and with what, not by its UUID.
    EXPECT_EQ(window.windowTitle(), "Series 2026-03-04 09:00:00, 450/620");
}

// Follows one selection through single click, Ctrl+click to add, Ctrl+click to remove, and a plain
// click that replaces it, reading the result from the large chart's curves and axes.
TEST_F(SeriesWindowTest, ClickingWellsPutsTheirCurvesInTheLargeChart) {
    gui::click(chart("B3"));
    auto shown = curves(window);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "B3");
    EXPECT_EQ(shown[0].second, linearCurve(kB3, 3));
    EXPECT_EQ(window.timeAxis->min(), 0);
    EXPECT_GE(window.timeAxis->max(), 60);
    // The axis may round up past the last read at 60 s, but not to twice that, which would squeeze
    // the curve into half the chart.
    EXPECT_LT(window.timeAxis->max(), 120);
    EXPECT_LE(window.valueAxis->min(), linearValue(kB3, 0));
    EXPECT_GE(window.valueAxis->max(), linearValue(kB3, 60));
    EXPECT_TRUE(chart("B3")->accessibleDescription().endsWith(", selected"));
    EXPECT_TRUE(window.chartView->accessibleDescription().startsWith("B3 over time; time 0 to "))
        << window.chartView->accessibleDescription().toStdString();

    ctrlClick(chart("H12"));
    shown = curves(window);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].first, "H12");
    // H12 climbs 0.096 * 60 = 5.76 OD where B3 climbs 0.9, so this holds only if adding a curve
    // refits the value axis.
    EXPECT_GE(window.valueAxis->max(), linearValue(95, 60));

    ctrlClick(chart("B3"));   // removed again
    shown = curves(window);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "H12");

    // H12 is still selected here, so the result also shows that a plain click drops the earlier
    // selection.
    gui::click(chart("A1"));   // a plain click selects that well alone
    EXPECT_EQ(window.selectedWells(), std::vector<int>{0});
}

// Focus and selection are separate: arrows move the focus alone, Space adds the focused well,
// Return selects it alone and Escape clears the selection. The path is B3, B4, C4, then back left
// to C3.
TEST_F(SeriesWindowTest, TheKeyboardMovesAndSelects) {
    gui::click(chart("B3"));
    ASSERT_TRUE(chart("B3")->hasFocus());
    gui::key(&window, Qt::Key_Right);
    gui::key(&window, Qt::Key_Down);
    EXPECT_TRUE(chart("C4")->hasFocus());
    gui::key(&window, Qt::Key_Space, Qt::NoModifier, " ");
    // C4 joins B3, while B4, which the focus only passed through, stays out.
    EXPECT_EQ(window.selectedWells(), (std::vector<int>{kB3, core::wellIndex(2, 3)}));
    gui::key(&window, Qt::Key_Left);
    gui::key(&window, Qt::Key_Return);
    EXPECT_EQ(window.selectedWells(), std::vector<int>{core::wellIndex(2, 2)});
    ASSERT_EQ(curves(window).size(), 1u);
    EXPECT_EQ(curves(window)[0].first, "C3");
    gui::key(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.selectedWells().empty());

    // Tab leaves the plate from the current well (no stop at the other 95)
    // and comes back to it.
    gui::key(&window, Qt::Key_Tab);
    // The cast gives null when the focus is on any other kind of widget, so this fails if Tab
    // merely stepped to the next small chart.
    EXPECT_FALSE(qobject_cast<SmallChart*>(QApplication::focusWidget()));
    gui::key(&window, Qt::Key_Backtab, Qt::ShiftModifier);
    // Escape emptied the selection but left the current well at C3, and that is where the focus
    // returns.
    EXPECT_EQ(QApplication::focusWidget(), chart("C3"));
}

TEST_F(SeriesWindowTest, TheSlopeTableAndHeatMapCarryTheSlopes) {
    // Five points by default: three cycles are not enough.
    EXPECT_EQ(window.windowPoints->value(), 5);
    EXPECT_EQ(tableText(window, kB3, SlopeTableModel::SlopeColumn), "not enough points");
    EXPECT_EQ(tableText(window, kB3, SlopeTableModel::PointsColumn), "3");

    // Two points are enough for the three cycles already loaded, so changing the setting must
    // recompute the slopes without a new read.
    window.windowPoints->setValue(2);
    for (int w = 0; w < 96; ++w) {
        EXPECT_EQ(tableText(window, w, SlopeTableModel::WellColumn).toStdString(),
                  core::wellName(core::wellRow(w), core::wellColumn(w)));
        EXPECT_NEAR(tableText(window, w, SlopeTableModel::SlopeColumn).toDouble(), 0.001 * (w + 1), 1e-9) << w;
    }
    // On a straight line the pairs 0 to 30 s and 30 to 60 s are equally steep; the table is
    // expected to name the earlier one.
    EXPECT_EQ(tableText(window, kB3, SlopeTableModel::FromColumn), "0");
    EXPECT_EQ(tableText(window, kB3, SlopeTableModel::ToColumn), "30");
    EXPECT_EQ(window.slopeTable->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Maximum slope (OD/s)");

    // A curve that slows: over two points the first pair, over three the fit.
    series::Series s("kin-8");
    // A1 rises by 1 and then by 0.4. Over two points the steepest pair gives 1 / 30. Over three,
    // the least-squares fit has time offsets -30, 0 and 30, so the middle value drops out: 30 *
    // 1.4 / (900 + 900) = 1.4 / 60.
    const double a1[] = {0, 1, 1.4};
    for (int c = 1; c <= 3; ++c)
        s.append(makeRead("kin-8", c, (c - 1) * 30.0, [&](int w) -> std::optional<double> {
            return w == 0 ? a1[c - 1] : linearValue(w, (c - 1) * 30.0);
        }));
    // Replaces the whole series, while the window of two points set above stays in force for the
    // next check.
    window.setSeries(s);
    EXPECT_NEAR(tableText(window, 0, SlopeTableModel::SlopeColumn).toDouble(), 1.0 / 30, 1e-6);
    window.windowPoints->setValue(3);
    EXPECT_NEAR(tableText(window, 0, SlopeTableModel::SlopeColumn).toDouble(), 1.4 / 60, 1e-6);
    EXPECT_EQ(tableText(window, 0, SlopeTableModel::ToColumn), "60");

    // The heat map: the plate's shape, the steepest well (H12, 0.096/s)
    // yellow, the least steep (A2, 0.002/s) dark violet; what a reader hears
    // names the well.
    auto* heat = window.slopeHeatMap->model();
    ASSERT_EQ(heat->rowCount(), 8);
    ASSERT_EQ(heat->columnCount(), 12);
    // The heat map hands its colour out as the cell's background brush, which is why it is read
    // through BackgroundRole and not from painted pixels.
    const auto colour = [&](int r, int c) { return heat->data(heat->index(r, c), Qt::BackgroundRole).value<QBrush>().color(); };
    const series::Rgb top = series::viridis(1), bottom = series::viridis(0);
    EXPECT_EQ(colour(7, 11), QColor(top.red, top.green, top.blue));
    // A1 would be the least steep well on the straight lines at 0.001, but its replaced curve now
    // gives 0.0233, which leaves A2 at the bottom of the scale.
    EXPECT_EQ(colour(0, 1), QColor(bottom.red, bottom.green, bottom.blue));
    EXPECT_EQ(heat->data(heat->index(1, 2), Qt::AccessibleTextRole).toString(), "B3: 0.015 OD/s");
    EXPECT_EQ(heat->headerData(7, Qt::Vertical, Qt::DisplayRole).toString(), "H");
    EXPECT_TRUE(window.heatMapLegend->text().contains("0.002 OD/s")) << window.heatMapLegend->text().toStdString();

    // Steepest first: H12 … A2, A1 (0.0233/s) after B12 (0.024/s).
    window.slopeOrder->setCurrentIndex(1);
    // A well on a straight line has the slope 0.001 * (w + 1), so well w lands in row 95 - w: H12
    // (95) in row 0 and B12 (23) in row 72. A1 at 0.0233 falls between B12 at 0.024 and B11 at
    // 0.023, hence row 73, and A2 comes last.
    EXPECT_EQ(tableText(window, 0, SlopeTableModel::WellColumn), "H12");
    EXPECT_EQ(tableText(window, 95, SlopeTableModel::WellColumn), "A2");
    EXPECT_EQ(tableText(window, 72, SlopeTableModel::WellColumn), "B12");
    EXPECT_EQ(tableText(window, 73, SlopeTableModel::WellColumn), "A1");
    // Back to plate order, where rows and well indexes agree again.
    window.slopeOrder->setCurrentIndex(0);
    EXPECT_EQ(tableText(window, 0, SlopeTableModel::WellColumn), "A1");
    EXPECT_EQ(tableText(window, 95, SlopeTableModel::WellColumn), "H12");
}

// Appends to a window that already has a selection and a slope window, and checks that the curve,
// axis, table, small charts and status follow without selecting again.
TEST_F(SeriesWindowTest, NewCyclesExtendCurvesAndSlopes) {
    gui::click(chart("B3"));
    // One more than the three points loaded, so the slope can only appear once cycle 4 arrives.
    window.windowPoints->setValue(4);
    ASSERT_EQ(tableText(window, kB3, SlopeTableModel::SlopeColumn), "not enough points");

    ASSERT_TRUE(window.appendRead(makeRead("kin-7", 4, 90, [](int w) { return linearValue(w, 90); })));
    EXPECT_EQ(curves(window)[0].second, linearCurve(kB3, 4));
    EXPECT_GE(window.timeAxis->max(), 90);
    EXPECT_NEAR(tableText(window, kB3, SlopeTableModel::SlopeColumn).toDouble(), 0.015, 1e-9);
    EXPECT_TRUE(chart("H12")->accessibleDescription().startsWith("4 points"));
    EXPECT_EQ(window.status->text(), "4 reads, last cycle 4 at 90 s");

    // A failed cycle adds no point; a cycle sent again replaces the first.
    auto failed = makeRead("kin-7", 5, 120, [](int) -> std::optional<double> { return std::nullopt; });
    failed.failed = true;
    ASSERT_TRUE(window.appendRead(failed));
    EXPECT_EQ(curves(window)[0].second.size(), 4);
    ASSERT_TRUE(window.appendRead(makeRead("kin-7", 2, 30, [](int) { return 5.0; })));
    // Cycle 2 keeps its place as the second point at 30 s and only its value changes, from the
    // linear one to 5.
    EXPECT_EQ(curves(window)[0].second[1], QPointF(30, 5));

    // A read with another series id is refused with false and must leave the series as it was.
    EXPECT_FALSE(window.appendRead(makeRead("other", 6, 150, [](int) { return 1.0; })));
    // Five reads: cycles 1 to 4 and the failed cycle 5. The failed one is kept though it draws no
    // point, and the repeated cycle 2 took the place of the first instead of adding a sixth.
    EXPECT_EQ(window.series().size(), 5u);
}

// Collects the forms in the order they are asked for: three mouse clicks, one for each button,
// then Alt+X, which makes .xlsx appear twice.
TEST_F(SeriesWindowTest, ExportButtonsAskForTheirForm) {
    std::vector<series::ExportForm> asked;
    QObject::connect(&window, &SeriesWindow::exportRequested, [&](series::ExportForm f) { asked.push_back(f); });
    for (auto* button : {window.exportLongCsvButton, window.exportMatrixCsvButton, window.exportXlsxButton}) {
        EXPECT_FALSE(button->accessibleName().isEmpty());
        gui::click(button);
    }
    gui::key(&window, Qt::Key_X, Qt::AltModifier);   // the mnemonic of Export .xlsx
    EXPECT_TRUE(gui::waitFor([&] { return asked.size() == 4; }));   // an animated click
    EXPECT_EQ(asked, (std::vector<series::ExportForm>{series::ExportForm::LongCsv, series::ExportForm::MatrixCsv,
                                                      series::ExportForm::Xlsx, series::ExportForm::Xlsx}));

    // A window that was never given a series, unlike the fixture's.
    SeriesWindow empty;   // nothing to export yet
    EXPECT_FALSE(empty.exportLongCsvButton->isEnabled());
    EXPECT_EQ(empty.status->text(), "No reads yet");
}

// What the accessibility bridge hands a screen reader: each small chart a
// selectable chart with its well, points and selection; each heat map cell
// its well and slope.
TEST_F(SeriesWindowTest, ScreenReadersGetTheChartsAndTheHeatMap) {
    QAccessibleInterface* b3 = QAccessible::queryAccessibleInterface(chart("B3"));
    ASSERT_NE(b3, nullptr);
    EXPECT_EQ(b3->role(), QAccessible::Chart);
    EXPECT_EQ(b3->text(QAccessible::Name), "B3");
    EXPECT_TRUE(b3->text(QAccessible::Description).startsWith("3 points, last 1 OD at 60 s"))
        << b3->text(QAccessible::Description).toStdString();
    // The interface reads the chart's state when asked, so the same pointer must report the new
    // selection after the click below.
    EXPECT_TRUE(b3->state().selectable);
    EXPECT_FALSE(b3->state().selected);
    gui::click(chart("B3"));
    EXPECT_TRUE(b3->state().selected);

    // With the default of five points the three cycles give no slope, and the cell would have none
    // to speak of.
    window.windowPoints->setValue(2);
    QAccessibleInterface* heat = QAccessible::queryAccessibleInterface(window.slopeHeatMap);
    ASSERT_NE(heat, nullptr);
    ASSERT_NE(heat->tableInterface(), nullptr);
    // Row 7, column 11 counted from zero, the last cell of the plate.
    QAccessibleInterface* cell = heat->tableInterface()->cellAt(7, 11);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "H12: 0.096 OD/s");
}

// Looks each control up by its object name, so renaming one breaks this test. An accessible name
// is required even before a series is set or the window shown.
TEST(SeriesWindowControls, EveryControlHasItsNameAndAReadableName) {
    SeriesWindow window;
    for (const char* name : {"seriesPlate", "selectedChart", "slopeWindowPoints", "slopeTable", "slopeHeatMap",
                             "slopeHeatMapLegend", "slopeOrder", "seriesStatus", "exportLongCsvButton", "exportMatrixCsvButton",
                             "exportXlsxButton"}) {
        auto* widget = window.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << name;
    }
}

// The size the benchmark times: every chart holds its thousand points and
// draws a curve of a few hundred at most.
TEST(SeriesWindowSize, OpensWithNinetySixCurvesOfAThousandPoints) {
    SeriesWindow window;
    window.setSeries(linearSeries("big", 1000, 2));
    ASSERT_TRUE(gui::showActive(&window));
    // Grabbing paints the window with all its charts, so drawing at this size is exercised and not
    // only loading.
    const QImage image = window.grab().toImage();
    EXPECT_FALSE(image.isNull());
    for (auto* small : window.findChildren<SmallChart*>())
        EXPECT_TRUE(small->accessibleDescription().startsWith("1000 points")) << small->objectName().toStdString();
    window.selectWells({0, 95});
    // The second curve is H12; the large chart holds all its points, not a thinned set.
    EXPECT_EQ(curves(window)[1].second.size(), 1000);
    // Reads are 2 s apart from 0, so the thousandth lies at 999 * 2 = 1998 s.
    EXPECT_GE(window.timeAxis->max(), 1998);
}

}  // namespace
