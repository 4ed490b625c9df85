#pragma once
// The results window: DataArray holds the date and filter labels and
// arrayBox, the framed 8 × 12 grid of well cells with its row letters and
// column numbers, and below the grid the heat-map switch with its legend;
// save, copy, print and the two exports sit below it.
//
// The window shows a read handed to it (showReadOut): the cell texts, the
// labels, a tool tip per well with its value and raw counts, and, with the
// heat map on, each cell coloured by its value on the viridis scale with
// text that reads on it. A read with a plate layout is reduced with the
// options chosen: its wells are coloured by their type, their role (type,
// group, concentration) is in the tool tip and the accessible description,
// and "View" shows the raw values, the blank-corrected values or the
// concentrations in the grid and on the heat map; the curve and the groups
// are in the reduction panel below. Cells written one by one (the WellCell
// outlets) still work: a cell whose text no longer matches the read shown
// drops the read, and with it the colours.
#include <QWidget>
#include <array>
#include <optional>

#include "analysis/plate_views.h"
#include "core/controls.h"
#include "core/read_out_view.h"
#include "core/read_out.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace ui_qt {

class HeatLegendBar;
class ReductionPanel;

class ResultsWindow : public QWidget, public ui::ReadOutView {
    Q_OBJECT
public:
    explicit ResultsWindow(QWidget* parent = nullptr);

    // Shows the read: cells, tool tips, and the heat map if it is on. The
    // labels come through their own cells, in the operator's language.
    void showReadOut(const core::ReadOut& read) override;
    // The read shown, or nothing after cells were written one by one.
    const std::optional<core::ReadOut>& readOut() const { return read_; }

    // Writes one cell as the controller does through its outlet.
    void writeCell(int row, int column, const QString& text);

    bool heatMapOn() const;
    void setHeatMap(bool on);

    // The view of a read with a layout (raw while none is shown).
    analysis::PlateView view() const;
    void setView(analysis::PlateView view);
    // The reduction of the read shown, nothing without a layout.
    const std::optional<analysis::ReducedRead>& reduced() const { return reduced_; }
    // How reads with a layout are reduced (curve model, CV limit); set
    // from the settings, changed in the reduction panel.
    const analysis::ReductionOptions& reductionOptions() const { return options_; }
    void setReductionOptions(const analysis::ReductionOptions& options);
    // The text the cell holds as written (the read's own for a read shown).
    QString cellText(int row, int column) const;

signals:
    // The operator chose another curve model or CV limit.
    void reductionOptionsChosen(const analysis::ReductionOptions& options);

public:

    QWidget* dataArray = nullptr;   // DataArray
    QFrame* arrayBox = nullptr;     // arrayBox
    QLabel* date = nullptr;         // Date
    QLabel* measFilter = nullptr;   // MeasFilter
    QLabel* refFilter = nullptr;    // RefFilter
    QLabel* note = nullptr;         // readNote: the note kept with the read, hidden without one
    // wells[r][c]: row r (0 = A), column c + 1.
    std::array<std::array<QLabel*, 12>, 8> wells{};
    QCheckBox* heatMap = nullptr;       // heatMap
    QWidget* heatLegend = nullptr;      // heatLegend
    QLabel* heatMinimum = nullptr;      // heatMinimum
    QLabel* heatMaximum = nullptr;      // heatMaximum
    QComboBox* viewChoice = nullptr;    // reductionView: there while a read with a layout is shown
    QPushButton* saveButton = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* exportButton = nullptr;      // exportButton: CSV and spreadsheet
    QPushButton* exportPdfButton = nullptr;   // exportPdfButton
    // reductionPanel: there while a read with a layout is shown, else none
    // (so assistive technology meets no hidden tables).
    ReductionPanel* reductionPanel = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Renders the wells of the read shown in the view chosen; tells
    // assistive technology of every cell with `announceAll`, else of those changed.
    void applyHeatMap(bool announceAll = false);
    void forgetReadOut();
    void showReduction(const core::ReadOut* read);
    void reduceShown();
    void keepRoom();

    std::optional<core::ReadOut> read_;
    std::optional<analysis::ReducedRead> reduced_;
    analysis::ReductionOptions options_;
    HeatLegendBar* legendBar_ = nullptr;
    bool coloured_ = false;
    QSize plainMinimum_;   // the window's least size without the reduction panel
};

// The outlet of one well cell: writes through the window so that the heat
// map never colours a text that is not the read's.
class WellCell final : public ui::TextCell {
public:
    WellCell(ResultsWindow* window, int row, int column) : window_(window), row_(row), column_(column) {}
    std::string text() const override;
    void setText(const std::string& text) override;

private:
    ResultsWindow* window_;
    int row_;
    int column_;
};

}  // namespace ui_qt
