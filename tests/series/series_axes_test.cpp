// The large chart's axes on real widgets: time in s, min or h chosen from
// the keyboard, the values on a logarithmic axis (positive values only), and
// the axes fitted to the data in either case.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>

#include "ui_qt/series/series_window.h"
#include "series_fixture.h"
#include "widgets/gui_input.h"

namespace {

using ui_qt::SeriesWindow;

constexpr int kB1 = core::wellIndex(1, 0);

// B1 from -0.2 to 2.5 over 9 minutes, a read every 60 s.
series::Series risingSeries() {
    series::Series s("axes");
    for (int c = 1; c <= 10; ++c) {
        const double t = (c - 1) * 60.0;
        s.append(series_testing::makeRead("axes", c, t, [t](int w) { return w == kB1 ? -0.2 + 0.3 * t / 60 : 0.5; }));
    }
    return s;
}

QLineSeries* curve(const SeriesWindow& window, const QString& name) {
    for (auto* s : window.chart->series())
        if (s->name() == name) return qobject_cast<QLineSeries*>(s);
    return nullptr;
}

class SeriesAxes : public ::testing::Test {
protected:
    void SetUp() override {
        window.setSeries(risingSeries());
        window.selectWells({kB1});
        ASSERT_TRUE(gui::showActive(&window));
    }
    SeriesWindow window;
};

TEST_F(SeriesAxes, TimeUnitChosenFromTheKeyboard) {
    struct Case {
        int downs;
        const char* title;
        double perUnit;
    };
    for (const Case& c : {Case{1, "Time (min)", 60.0}, Case{1, "Time (h)", 3600.0}, Case{-2, "Time (s)", 1.0}}) {
        window.timeUnit->setFocus();
        ASSERT_TRUE(gui::waitFor([&] { return window.timeUnit->hasFocus(); }));
        for (int i = 0; i < std::abs(c.downs); ++i) gui::key(&window, c.downs > 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(window.timeAxis->titleText(), c.title);
        QLineSeries* b1 = curve(window, "B1");
        ASSERT_NE(b1, nullptr) << c.title;
        ASSERT_EQ(b1->count(), 10);
        EXPECT_DOUBLE_EQ(b1->at(9).x(), 540.0 / c.perUnit) << c.title;
        // Fitted: from the first point, past the last, but not by more than twice.
        EXPECT_LE(window.timeAxis->min(), 0.0);
        EXPECT_GE(window.timeAxis->max(), 540.0 / c.perUnit) << c.title;
        EXPECT_LT(window.timeAxis->max(), 2 * 540.0 / c.perUnit) << c.title;
        EXPECT_TRUE(window.chartView->accessibleDescription().contains(
            QStringLiteral(" %1, OD").arg(QString::fromUtf8(c.title).section(u'(', 1).chopped(1))))
            << window.chartView->accessibleDescription().toStdString();
    }
}

TEST_F(SeriesAxes, LogarithmicValuesKeepThePositivePointsInWholeDecades) {
    EXPECT_LE(window.valueAxis->min(), -0.2);
    EXPECT_GE(window.valueAxis->max(), 2.5);
    gui::click(window.logAxis);
    ASSERT_TRUE(window.logAxis->isChecked());
    EXPECT_TRUE(window.chart->axes(Qt::Vertical).contains(window.logValueAxis));
    EXPECT_FALSE(window.chart->axes(Qt::Vertical).contains(window.valueAxis));
    QLineSeries* b1 = curve(window, "B1");
    ASSERT_NE(b1, nullptr);
    ASSERT_EQ(b1->count(), 9);   // -0.2 left out; 0.1 the lowest kept
    EXPECT_NEAR(b1->at(0).y(), 0.1, 1e-12);
    EXPECT_TRUE(b1->attachedAxes().contains(window.logValueAxis));
    EXPECT_NEAR(window.logValueAxis->min(), 0.1, 1e-12);
    EXPECT_NEAR(window.logValueAxis->max(), 10.0, 1e-12);
    EXPECT_TRUE(window.chartView->accessibleDescription().endsWith("logarithmic"));

    // A new cycle above the decade widens it; the new point is drawn.
    ASSERT_TRUE(window.appendRead(
        series_testing::makeRead("axes", 11, 600, [](int w) { return w == kB1 ? 12.0 : 0.5; })));
    EXPECT_EQ(curve(window, "B1")->count(), 10);
    EXPECT_NEAR(window.logValueAxis->max(), 100.0, 1e-12);

    gui::key(&window, Qt::Key_V, Qt::AltModifier, QStringLiteral("v"));   // back to linear from the keyboard
    ASSERT_TRUE(gui::waitFor([&] { return !window.logAxis->isChecked(); }));
    EXPECT_TRUE(window.chart->axes(Qt::Vertical).contains(window.valueAxis));
    EXPECT_EQ(curve(window, "B1")->count(), 11);
    EXPECT_LE(window.valueAxis->min(), -0.2);
    EXPECT_GE(window.valueAxis->max(), 12.0);
}

}  // namespace
