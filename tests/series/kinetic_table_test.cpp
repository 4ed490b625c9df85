// The series window's kinetic parameters on real widgets: the table is the
// analysis of the series' reads under the layout applied, it follows new
// cycles, copies as tab-separated text through the real clipboard (Ctrl+C
// in the table and the button), and the groups' mean curves go into the
// large chart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QChart>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "analysis/kinetic_table.h"
#include "ui_qt/series/series_window.h"
#include "series_fixture.h"
#include "widgets/gui_input.h"

namespace {

using series_testing::linearSeries;
using series_testing::linearValue;
using ui_qt::SeriesWindow;

constexpr int kA1 = 0;
constexpr int kB1 = core::wellIndex(1, 0);

// A1 a blank; B1, B2, B3 the replicates of "growth". Less the blank, well
// w of the linear series rises by 0.001·w a second.
analysis::Layout growthLayout() {
    analysis::Layout layout;
    layout.wells[kA1].type = analysis::WellType::Blank;
    for (int w = kB1; w < kB1 + 3; ++w) layout.wells[static_cast<size_t>(w)] = {analysis::WellType::Sample, "growth", {}};
    return layout;
}

const series::ParameterRow* rowNamed(const series::ParameterTable& table, const std::string& name) {
    for (const auto& row : table.rows)
        if (row.name == name) return &row;
    return nullptr;
}

QStringList tsvLine(const QString& text, int line) { return text.split(u'\n')[line].split(u'\t'); }

class KineticWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.setSeries(linearSeries("kin-9", 10));
        window.setPlateLayout(growthLayout());
        ASSERT_TRUE(gui::showActive(&window));
    }
    SeriesWindow window;
};

TEST_F(KineticWindow, TableIsTheAnalysisOfTheReads) {
    const analysis::Layout layout = growthLayout();
    const auto expected =
        analysis::kineticTable(analysis::seriesKinetics(window.series(), layout, {window.slopeWindow()}), layout);
    EXPECT_EQ(window.parameterTable(), expected);
    ASSERT_EQ(expected.rows.size(), 5u);   // A1, B1, B2, B3, the group

    // The group's mean curve rises by 0.013 a second from 0: 780 mOD/min,
    // no lag, 3.51 at 270 s, half of it at 2.25 min, area 0.013·270²/2 per 60.
    const series::ParameterRow* group = rowNamed(window.parameterTable(), "growth");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->kind, "group");
    EXPECT_EQ(group->wells, "B1 B2 B3");
    EXPECT_EQ(group->points, 10);
    EXPECT_NEAR(*group->values[0], 780.0, 1e-9);
    EXPECT_NEAR(*group->values[1], 0.0, 1e-9);
    EXPECT_NEAR(*group->values[4], 3.51, 1e-12);
    EXPECT_NEAR(*group->values[5], 2.25, 1e-9);
    EXPECT_NEAR(*group->values[6], 0.013 * 270 * 270 / 2 / 60, 1e-9);

    // The view shows those numbers, not widget texts of its own.
    auto* model = window.kineticTable->model();
    const int groupRow = 4;
    EXPECT_EQ(model->data(model->index(groupRow, 1)).toString(), "growth");
    EXPECT_EQ(model->data(model->index(groupRow, 5)).toString(), QLocale().toString(780.0, 'g', 4));
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "blank");
}

TEST_F(KineticWindow, FollowsNewCyclesTheSlopeWindowAndTheLayout) {
    const double t = 300;
    ASSERT_TRUE(window.appendRead(series_testing::makeRead("kin-9", 11, t, [t](int w) { return linearValue(w, t); })));
    EXPECT_EQ(rowNamed(window.parameterTable(), "growth")->points, 11);
    EXPECT_NEAR(*rowNamed(window.parameterTable(), "growth")->values[4], 0.013 * 300, 1e-12);

    // Fewer points than the slope window: no slope, the other parameters stay.
    window.windowPoints->setValue(12);
    EXPECT_FALSE(rowNamed(window.parameterTable(), "growth")->values[0]);
    EXPECT_TRUE(rowNamed(window.parameterTable(), "growth")->values[4]);

    // Without a layout: a row per well, nothing subtracted, no groups. The
    // button asks its owner for a layout file (Alt+A from the keyboard).
    int asked = 0;
    QObject::connect(&window, &SeriesWindow::layoutRequested, [&] { ++asked; });
    gui::key(&window, Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
    EXPECT_TRUE(gui::waitFor([&] { return asked == 1; }));
    window.setPlateLayout({});
    EXPECT_EQ(window.parameterTable().rows.size(), 96u);
    EXPECT_EQ(rowNamed(window.parameterTable(), "growth"), nullptr);
    EXPECT_NEAR(*rowNamed(window.parameterTable(), "B1")->values[4], linearValue(kB1, 300), 1e-12);
    EXPECT_FALSE(window.groupCurves->isEnabled());
}

TEST_F(KineticWindow, CopiesAsTabSeparatedTextFromTheKeyboardAndTheButton) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString expected = QString::fromStdString(series::parameterTsv(window.parameterTable()));
    for (const bool button : {false, true}) {
        clipboard->setText(QStringLiteral("stale"));
        if (button) {
            gui::click(window.copyParametersButton);
        } else {
            window.kineticTable->setFocus();
            ASSERT_TRUE(gui::waitFor([&] { return window.kineticTable->hasFocus(); }));
            gui::key(&window, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
        }
        ASSERT_TRUE(gui::waitFor([&] { return clipboard->text() != "stale"; })) << button;
        const QString text = clipboard->text();
        EXPECT_EQ(text, expected);
        EXPECT_EQ(text.count(u'\n'), 6);   // the header and five rows, each ending in LF
        EXPECT_EQ(tsvLine(text, 0).size(), 12);
        EXPECT_EQ(tsvLine(text, 0)[5], "Max slope (mOD/min)");
        const QStringList group = tsvLine(text, 5);
        EXPECT_EQ(group.mid(0, 5), (QStringList{"group", "growth", "sample", "B1 B2 B3", "10"}));
        EXPECT_NEAR(group[5].toDouble(), 780.0, 1e-9);
        EXPECT_EQ(group[9], "3.51");
    }
}

TEST_F(KineticWindow, GroupMeansGoIntoTheLargeChart) {
    const auto meanCurve = [&]() -> const QLineSeries* {
        for (auto* s : window.chart->series())
            if (s->name() == "growth (mean)") return qobject_cast<QLineSeries*>(s);
        return nullptr;
    };
    const QLineSeries* mean = meanCurve();
    ASSERT_NE(mean, nullptr);
    ASSERT_EQ(mean->count(), 10);
    for (int c = 0; c < 10; ++c) {
        EXPECT_DOUBLE_EQ(mean->at(c).x(), c * 30.0);
        EXPECT_NEAR(mean->at(c).y(), 0.013 * c * 30.0, 1e-12);
    }
    gui::click(window.groupCurves);
    EXPECT_FALSE(window.groupCurves->isChecked());
    EXPECT_EQ(meanCurve(), nullptr);
    gui::key(&window, Qt::Key_G, Qt::AltModifier, QStringLiteral("g"));   // the mnemonic turns them back on
    EXPECT_TRUE(gui::waitFor([&] { return window.groupCurves->isChecked(); }));
    EXPECT_NE(meanCurve(), nullptr);
}

}  // namespace
