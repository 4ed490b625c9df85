#pragma once
// Below the results window's grid, for a read that carries a plate layout:
// the blank and the curve in a line, the curve model and the CV limit the
// read is reduced with, and in two tabs the standard curve as a chart and
// the group table. It shows the reduction the window worked out from the
// read shown and its layout; the grid above shows the plate in its views.
#include <QWidget>
#include <optional>

#include "analysis/plate_views.h"
#include "core/read_out.h"

class QChartView;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QTableWidget;
class QTabWidget;

namespace ui_qt {

class ReductionPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReductionPanel(QWidget* parent = nullptr);

    // Shows the reduction and the options it was made with.
    void showReduction(const analysis::ReducedRead& reduced, const analysis::ReductionOptions& options);

    QComboBox* curveModel = nullptr;     // curveModel: automatic, linear, 4PL, 5PL
    QDoubleSpinBox* cvLimit = nullptr;   // cvLimit: in %
    QLabel* summary = nullptr;           // reductionSummary
    QChartView* chart = nullptr;         // curveChart
    QTableWidget* groups = nullptr;      // groupTable
    QTabWidget* tabs = nullptr;          // reductionTabs: curve, groups

signals:
    // The operator chose another model or limit.
    void optionsChosen(const analysis::ReductionOptions& options);

private:
    analysis::ReductionOptions chosen() const;
    void showGroups(const analysis::Reduction& reduction);
    bool showing_ = false;
};

}  // namespace ui_qt
