// The results window of a read that carries a plate layout: the grid itself
// coloured by the wells' types, each well's role in its tool tip and on the
// accessibility interface, the view (raw, blank-corrected, concentration)
// chosen from the keyboard and shown in the grid and on the heat map, and
// the curve model and CV limit chosen in the reduction panel.
#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "gui_input.h"
#include "ui_qt/layouts/layout_grid.h"
#include "ui_qt/windows/outlet_windows.h"
#include "ui_qt/layouts/reduction_panel.h"
#include "ui_qt/windows/results_window.h"
#include "support/layout_plate.h"

namespace {

using analysis::PlateView;
using analysis::WellType;

class ResultsWithLayout : public ::testing::Test {
protected:
    void SetUp() override {
        results = qobject_cast<ui_qt::ResultsWindow*>(windows.resultsWindow());
        ASSERT_NE(results, nullptr);
        ASSERT_TRUE(gui::showActive(results));
        results->showReadOut(read);
        ASSERT_NE(results->reductionPanel, nullptr);
    }
    QLabel* cell(int row, int column) const {
        return results->wells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    QColor background(int row, int column) const { return cell(row, column)->palette().color(QPalette::Window); }
    QString description(int row, int column) const {
        return QAccessible::queryAccessibleInterface(cell(row, column))->text(QAccessible::Description);
    }
    // The view chosen as the operator does: focus on the pop-up, arrow down.
    void nextView() {
        results->viewChoice->setFocus();
        gui::key(results, Qt::Key_Down);
    }
    // The group table's flags of the group named.
    QString flagsOf(const QString& group) const {
        QTableWidget* table = results->reductionPanel->groups;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == group) return table->item(r, 7)->text();
        ADD_FAILURE() << "no group " << group.toStdString();
        return {};
    }

    ui_qt::OutletWindows windows;
    ui_qt::ResultsWindow* results = nullptr;
    core::ReadOut read = layout_plate::read();
};

TEST_F(ResultsWithLayout, TheGridShowsEachWellsTypeAndRoleAndReadsOutTheRole) {
    ASSERT_TRUE(results->viewChoice->isVisible());
    EXPECT_EQ(results->view(), PlateView::Raw);
    EXPECT_EQ(cell(1, 1)->text().toStdString(), read.well(1, 1).text);   // raw first
    EXPECT_EQ(background(1, 1), ui_qt::wellTypeColour(WellType::Standard));
    EXPECT_EQ(background(0, 0), ui_qt::wellTypeColour(WellType::Blank));
    EXPECT_EQ(background(2, 3), ui_qt::wellTypeColour(WellType::Sample));
    EXPECT_EQ(background(7, 11), results->palette().color(QPalette::Base));   // empty: the palette's own

    const QString tip = cell(1, 1)->toolTip();
    EXPECT_EQ(tip, QString("B2: standard, group S2, 500 ng/mL; value 2.368, measurement count %1")
                       .arg(*read.well(1, 1).measurement));
    EXPECT_EQ(description(1, 1), tip);
    EXPECT_TRUE(description(1, 3).startsWith("B4: sample, group P2; value")) << description(1, 3).toStdString();
    // The cell's name is what it shows, as for a read without a layout.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cell(1, 1))->text(QAccessible::Name), cell(1, 1)->text());
}

TEST_F(ResultsWithLayout, TheViewChosenFromTheKeyboardIsShownInTheGridAndOnTheHeatMap) {
    nextView();
    ASSERT_EQ(results->view(), PlateView::BlankCorrected);
    EXPECT_EQ(cell(1, 1)->text(), QString::number(layout_plate::response(500), 'f', 3));
    EXPECT_EQ(cell(0, 0)->text(), "0.000");
    EXPECT_TRUE(cell(1, 1)->toolTip().endsWith("; blank-corrected " + cell(1, 1)->text())) << cell(1, 1)->toolTip().toStdString();
    // What the controller's cell holds is still the read's own text.
    ui_qt::WellCell outlet(results, 1, 1);
    EXPECT_EQ(outlet.text(), read.well(1, 1).text);

    nextView();
    ASSERT_EQ(results->view(), PlateView::Concentration);
    EXPECT_EQ(cell(1, 1)->text(), "");   // a standard has no concentration read off
    EXPECT_NEAR(cell(1, 3)->text().toDouble(), 150.0, 1.5);
    EXPECT_NEAR(cell(3, 3)->text().toDouble(), 3000.0, 30.0);   // 1:10
    EXPECT_TRUE(description(1, 3).endsWith("; concentration " + cell(1, 3)->text()));

    // On the heat map the scale runs over the concentrations, and the legend tells their ends.
    results->setHeatMap(true);
    EXPECT_NE(background(1, 3), ui_qt::wellTypeColour(WellType::Sample));
    EXPECT_NE(background(1, 3), background(3, 3));
    EXPECT_EQ(background(1, 1), results->palette().color(QPalette::Base));   // nothing to show there
    ASSERT_TRUE(results->heatLegend->isVisible());
    EXPECT_EQ(results->heatMaximum->text(), cell(3, 3)->text());
    results->setHeatMap(false);
    EXPECT_EQ(background(1, 3), ui_qt::wellTypeColour(WellType::Sample));
}

TEST_F(ResultsWithLayout, ACurveModelAndACvLimitChosenReduceTheReadAgainAndAreTold) {
    // One replicate of P1 ten per cent higher: a CV of about 7 %.
    core::WellReading& a5 = read.well(0, 4);
    a5.value = *a5.value * 1.1;
    a5.text = QString::number(*a5.value, 'f', 3).rightJustified(6).toStdString();
    results->showReadOut(read);
    ui_qt::ReductionPanel* panel = results->reductionPanel;
    ASSERT_TRUE(panel->summary->text().contains("4PL")) << panel->summary->text().toStdString();
    EXPECT_FALSE(flagsOf("P1").contains("cv above limit"));

    std::vector<analysis::ReductionOptions> told;
    QObject::connect(results, &ui_qt::ResultsWindow::reductionOptionsChosen, results,
                     [&told](const analysis::ReductionOptions& o) { told.push_back(o); });
    panel->cvLimit->setFocus();
    panel->cvLimit->selectAll();
    gui::key(results, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    ASSERT_FALSE(told.empty());
    EXPECT_DOUBLE_EQ(told.back().cvLimitPercent, 5.0);
    EXPECT_DOUBLE_EQ(results->reductionOptions().cvLimitPercent, 5.0);
    EXPECT_TRUE(flagsOf("P1").contains("cv above limit")) << flagsOf("P1").toStdString();

    panel->curveModel->setFocus();
    gui::key(results, Qt::Key_Down);   // Automatic → Linear
    ASSERT_EQ(told.back().model, analysis::CurveModel::Linear);
    EXPECT_DOUBLE_EQ(told.back().cvLimitPercent, 5.0);
    EXPECT_TRUE(panel->summary->text().contains("linear", Qt::CaseInsensitive)) << panel->summary->text().toStdString();
    ASSERT_TRUE(results->reduced());
    EXPECT_EQ(results->reduced()->reduction.curve->model, analysis::CurveModel::Linear);

    // Set from the settings: shown, and not told back.
    const size_t before = told.size();
    results->setReductionOptions({analysis::CurveModel::FivePL, 30.0});
    EXPECT_EQ(told.size(), before);
    EXPECT_EQ(panel->curveModel->currentText(), "5PL");
    EXPECT_DOUBLE_EQ(panel->cvLimit->value(), 30.0);
    EXPECT_EQ(results->reduced()->reduction.curve->model, analysis::CurveModel::FivePL);
}

TEST_F(ResultsWithLayout, ASignalBeyondTheStandardsIsToldInTwoLinesInAGridThatKeepsItsRoom) {
    // P1 far below the lowest standard.
    for (int column : {3, 4}) {
        core::WellReading& well = read.well(0, column);
        well.value = layout_plate::kBlank + layout_plate::response(0.5);
        well.text = QString::number(*well.value, 'f', 3).rightJustified(6).toStdString();
    }
    results->showReadOut(read);
    results->setView(PlateView::Concentration);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(0, 3)->text(), "< lowest standard");
    EXPECT_TRUE(cell(0, 3)->wordWrap());
    EXPECT_FALSE(cell(1, 3)->wordWrap());
    EXPECT_LE(cell(0, 3)->width(), cell(0, 9)->width() + 1);
    // The window, shown before the read came, grows to take the panel and
    // the two lines: every row of the grid keeps the height of its text.
    const auto roomy = [this] {
        for (int row = 0; row < core::kRows; ++row)
            if (cell(row, 3)->height() < cell(row, 3)->heightForWidth(cell(row, 3)->width())) return false;
        return cell(1, 9)->height() >= cell(1, 9)->minimumSizeHint().height();
    };
    EXPECT_TRUE(gui::waitFor(roomy)) << cell(0, 3)->height();
}

TEST_F(ResultsWithLayout, ACellWrittenWithOtherTextDropsTheReadAndItsReduction) {
    results->setView(PlateView::BlankCorrected);
    const QString corrected = cell(2, 1)->text();
    // Written with the read's own text: the view stays.
    ui_qt::WellCell(results, 2, 1).setText(read.well(2, 1).text);
    EXPECT_EQ(cell(2, 1)->text(), corrected);
    ASSERT_NE(results->reductionPanel, nullptr);

    QPointer<ui_qt::ReductionPanel> panel(results->reductionPanel);
    ui_qt::WellCell(results, 2, 1).setText("  9.999");
    EXPECT_EQ(cell(2, 1)->text(), "  9.999");
    EXPECT_FALSE(results->readOut());
    EXPECT_TRUE(panel.isNull());
    EXPECT_FALSE(results->viewChoice->isVisible());
    EXPECT_EQ(background(1, 1), results->palette().color(QPalette::Base));
    EXPECT_EQ(cell(1, 1)->toolTip(), "");
    EXPECT_EQ(description(1, 1), "B2");
}

TEST_F(ResultsWithLayout, AReadWithoutALayoutShowsNoViewChoiceAndItsOwnTexts) {
    core::ReadOut plain = read;
    plain.layout.clear();
    results->setView(PlateView::Concentration);
    results->showReadOut(plain);
    EXPECT_EQ(results->reductionPanel, nullptr);
    EXPECT_FALSE(results->viewChoice->isVisible());
    EXPECT_EQ(results->view(), PlateView::Raw);
    EXPECT_EQ(cell(1, 1)->text().toStdString(), plain.well(1, 1).text);
    EXPECT_EQ(cell(1, 1)->toolTip(), QString("B2: value 2.368, measurement count %1").arg(*plain.well(1, 1).measurement));
    EXPECT_EQ(description(1, 1), "B2");
    EXPECT_EQ(background(1, 1), results->palette().color(QPalette::Base));
}

}  // namespace
