#pragma once
// The results window: DataArray holds the date and filter labels and
// arrayBox, the framed 8 × 12 grid of well cells with its row letters and
// column numbers, and below the grid the heat-map switch with its legend;
// save, copy, print and the two exports sit below it.
//
// The window shows a read handed to it (showReadOut): the cell texts, the
// labels, a tool tip per well with its value and raw counts, and, with the
// heat map on, each cell coloured by its value on the viridis scale with
// text that reads on it. Cells written one by one (the WellCell outlets)
// still work: a cell whose text no longer matches the read shown drops the
// read, and with it the colours.
#include <QWidget>
#include <array>
#include <optional>

#include "core/controls.h"
#include "core/read_out_view.h"
#include "core/read_out.h"

class QCheckBox;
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
    void applyHeatMap();
    void forgetReadOut();
    void showReduction(const core::ReadOut* read);

    std::optional<core::ReadOut> read_;
    HeatLegendBar* legendBar_ = nullptr;
    bool coloured_ = false;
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
