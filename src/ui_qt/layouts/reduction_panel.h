#pragma once
// Below the results window's grid, for a read that carries a plate layout,
// in three tabs: the plate in a chosen view (raw, blank-corrected, concentration) with each
// well coloured by its type (or by its value with the heat map on), its
// role in the tool tip and accessible description; the standard curve as a
// chart; the group table. Everything is worked out from the read shown and
// its layout; a read without a layout hides the panel.
#include <QWidget>
#include <optional>

#include "analysis/plate_views.h"
#include "core/read_out.h"

class QChartView;
class QComboBox;
class QLabel;
class QTableWidget;
class QTabWidget;

namespace ui_qt {

class ReductionPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReductionPanel(QWidget* parent = nullptr);

    void showReadOut(const core::ReadOut& read);
    void clear();
    void setHeatMap(bool on);
    void setView(analysis::PlateView view);
    analysis::PlateView view() const;
    // The reduction shown, nothing without one.
    const std::optional<analysis::ReducedRead>& reduced() const { return reduced_; }

    QComboBox* viewChoice = nullptr;    // reductionView
    QTableWidget* plate = nullptr;      // reductionPlate
    QLabel* summary = nullptr;          // reductionSummary
    QChartView* chart = nullptr;        // curveChart
    QTableWidget* groups = nullptr;     // groupTable
    QTabWidget* tabs = nullptr;         // reductionTabs: plate, curve, groups

private:
    void showPlate();
    void showGroups();

    std::optional<core::ReadOut> read_;
    std::optional<analysis::ReducedRead> reduced_;
    bool heatMap_ = false;
};

}  // namespace ui_qt
