// The heat map: the scale's ends and text colours, and the results window
// rendered offscreen with the switch on, in a light and a dark palette: the
// lowest and the highest well carry the scale's end colours with readable
// text, the legend shows both values, the tool tips the well, value and
// counts; a cell written over drops the colours.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <gtest/gtest.h>

#include "results/plate_grid.h"

#include "exports/heat_scale.h"
#include "ui_qt/windows/outlet_windows.h"
#include "ui_qt/windows/results_window.h"
#include "sample_reads.h"

namespace export_test {
namespace {

using exports::HeatScale;
using exports::Rgb;

TEST(HeatScale, EndsMiddleAndClamping) {
    const HeatScale scale(-1.0, 3.0);
    EXPECT_EQ(scale.colour(-1.0), exports::viridis().front());
    EXPECT_EQ(scale.colour(3.0), exports::viridis().back());
    EXPECT_EQ(scale.colour(-7.0), exports::viridis().front());
    EXPECT_EQ(scale.colour(9.0), exports::viridis().back());
    EXPECT_DOUBLE_EQ(scale.position(1.0), 0.5);
    EXPECT_DOUBLE_EQ(HeatScale(2.0, 2.0).position(2.0), 0.5);   // all values equal
    EXPECT_EQ(exports::viridis().front(), (Rgb{68, 1, 84}));
    EXPECT_EQ(exports::viridis().back(), (Rgb{253, 231, 37}));

    core::ReadOut read;
    EXPECT_FALSE(HeatScale::of(read).has_value());
    read.wells[5].value = 0.25;
    read.wells[9].value = -0.5;
    read.wells[17].value = std::numeric_limits<double>::quiet_NaN();
    const auto of = HeatScale::of(read);
    ASSERT_TRUE(of);
    EXPECT_DOUBLE_EQ(of->minimum(), -0.5);
    EXPECT_DOUBLE_EQ(of->maximum(), 0.25);
}

TEST(HeatScale, TextIsDarkOnLightAndLightOnDarkAndAlwaysReadable) {
    EXPECT_EQ(exports::textColourOn(exports::viridis().front()), (Rgb{255, 255, 255}));
    EXPECT_EQ(exports::textColourOn(exports::viridis().back()), (Rgb{0, 0, 0}));
    for (const Rgb& step : exports::viridis())
        EXPECT_GE(exports::contrastRatio(step, exports::textColourOn(step)), 4.5)
            << int(step.r) << "," << int(step.g) << "," << int(step.b);
}

QColor qcolour(Rgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

// The lowest and highest well of the sample read (its values differ everywhere).
struct Extremes {
    int low = 0;
    int high = 0;
};
Extremes extremes(const core::ReadOut& read) {
    Extremes e;
    for (int i = 0; i < core::kWells; ++i) {
        if (*read.wells[static_cast<size_t>(i)].value < *read.wells[static_cast<size_t>(e.low)].value) e.low = i;
        if (*read.wells[static_cast<size_t>(i)].value > *read.wells[static_cast<size_t>(e.high)].value) e.high = i;
    }
    return e;
}

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Button, QColor(55, 55, 55));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Mid, QColor(90, 90, 90));
    return dark;
}

class HeatMapWindow : public ::testing::TestWithParam<bool> {   // dark palette?
protected:
    HeatMapWindow() : saved(QApplication::palette()) {
        if (GetParam()) QApplication::setPalette(darkPalette());
        window = std::make_unique<ui_qt::ResultsWindow>();
        window->resize(900, 520);
        window->show();
        window->showReadOut(read);
        QApplication::processEvents();
    }
    ~HeatMapWindow() override {
        window.reset();
        QApplication::setPalette(saved);
    }

    QLabel* cell(int index) const {
        return window->wells[static_cast<size_t>(core::wellRow(index))][static_cast<size_t>(core::wellColumn(index))];
    }
    // The cell as drawn on screen, its corner away from the text.
    QImage rendered(int index) const { return cell(index)->grab().toImage(); }
    QColor corner(int index) const { return rendered(index).pixelColor(2, 2); }
    // The colour of the cell's text: the pixel farthest from the background.
    QColor text(int index) const {
        const QImage image = rendered(index);
        const QColor back = image.pixelColor(2, 2);
        QColor farthest = back;
        int distance = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int d = std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) +
                              std::abs(c.blue() - back.blue());
                if (d > distance) distance = d, farthest = c;
            }
        return farthest;
    }

    const core::ReadOut read = sampleRead(2);
    const Extremes ends = extremes(read);
    QPalette saved;
    std::unique_ptr<ui_qt::ResultsWindow> window;
};

TEST_P(HeatMapWindow, SwitchColoursTheWellsAndShowsTheLegend) {
    const QColor base = QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(corner(ends.low), base);
    EXPECT_FALSE(window->heatLegend->isVisible());

    window->heatMap->click();   // as the operator does (or Alt+H)
    QApplication::processEvents();
    ASSERT_TRUE(window->heatMapOn());

    EXPECT_EQ(corner(ends.low), qcolour(exports::viridis().front()));
    EXPECT_EQ(corner(ends.high), qcolour(exports::viridis().back()));
    EXPECT_GT(text(ends.low).lightness(), 200) << "light text on the darkest colour";
    EXPECT_LT(text(ends.high).lightness(), 60) << "dark text on the lightest colour";
    EXPECT_TRUE(window->heatLegend->isVisible());
    EXPECT_EQ(window->heatMinimum->text(), QString::fromStdString(read.wells[size_t(ends.low)].text).trimmed());
    EXPECT_EQ(window->heatMaximum->text(), QString::fromStdString(read.wells[size_t(ends.high)].text).trimmed());
    // Headers unchanged: the row letter still on its tint.
    EXPECT_EQ(window->wells[0][0]->objectName(), "A1");

    window->heatMap->click();
    QApplication::processEvents();
    EXPECT_EQ(corner(ends.low), base);
    EXPECT_EQ(corner(ends.high), base);
    EXPECT_FALSE(window->heatLegend->isVisible());
}

TEST_P(HeatMapWindow, PlainCellsReadInThePalette) {
    const QColor written = text(ends.low);
    const QColor expected = QApplication::palette().color(QPalette::Text);
    EXPECT_LT(std::abs(written.lightness() - expected.lightness()), 40);
}

TEST_P(HeatMapWindow, ToolTipsTellWellValueAndCounts) {
    const core::WellReading& well = read.wells[static_cast<size_t>(ends.high)];
    const QString tip = cell(ends.high)->toolTip();
    EXPECT_TRUE(tip.startsWith(cell(ends.high)->objectName() + ": value " + QString::fromStdString(well.text).trimmed()))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QString("measurement count %1").arg(*well.measurement))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QString("reference count %1").arg(*well.reference))) << tip.toStdString();
}

TEST_P(HeatMapWindow, ACellWrittenOverDropsTheColours) {
    window->setHeatMap(true);
    ui_qt::WellCell outlet(window.get(), core::wellRow(ends.high), core::wellColumn(ends.high));
    outlet.setText(read.wells[static_cast<size_t>(ends.high)].text);   // the same text: kept
    QApplication::processEvents();
    EXPECT_EQ(corner(ends.high), qcolour(exports::viridis().back()));

    outlet.setText(" 9.999");   // a new read arriving cell by cell
    QApplication::processEvents();
    EXPECT_EQ(outlet.text(), " 9.999");
    EXPECT_FALSE(window->readOut().has_value());
    EXPECT_EQ(corner(ends.low), QApplication::palette().color(QPalette::Base));
    EXPECT_FALSE(window->heatLegend->isVisible());
    EXPECT_TRUE(cell(ends.low)->toolTip().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Palettes, HeatMapWindow, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace export_test

namespace export_test {
namespace {

// The controller reaches the window through its outlets: one read fills the
// grid, the labels and the tool tips, and the print-out's heat-map switch
// is the window's check box.
TEST(ReadOutOutlet, OneReadFillsTheWindow) {
    ui_qt::OutletWindows windows;
    const core::Outlets& o = windows.outlets();
    ASSERT_TRUE(o.readOutView);
    ASSERT_TRUE(o.heatMap);
    const core::ReadOut read = sampleRead(1);
    results::PlateGrid grid;
    grid.build(o);
    grid.show(read, o);
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) EXPECT_EQ(o.wells[size_t(r)][size_t(c)]->text(), read.well(r, c).text);
    EXPECT_EQ(o.Date->text(), read.dateLabel);
    EXPECT_EQ(o.RefFilter->text(), read.referenceLabel);
    auto* a1 = windows.resultsWindow()->findChild<QLabel*>("A1");
    EXPECT_TRUE(a1->toolTip().startsWith("A1: value")) << a1->toolTip().toStdString();

    EXPECT_EQ(o.heatMap->state(), 0);
    windows.resultsWindow()->findChild<QCheckBox*>("heatMap")->click();
    EXPECT_EQ(o.heatMap->state(), 1);
}

}  // namespace
}  // namespace export_test
