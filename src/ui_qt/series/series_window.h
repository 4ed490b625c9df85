#pragma once
// The series window: the curves of a kinetic series as a plate of small
// charts, the selected wells (and the mean curves of the layout's groups)
// in one larger chart with axes, the maximum slope of every well as a table
// and as a heat map, the kinetic parameters per well and per group as a
// table that copies as tab-separated text, and the exports.
//
// Fed with a whole series (setSeries) or cycle by cycle as the reads arrive
// (appendRead). The export buttons only ask (exportRequested); whoever owns
// the series chooses the file and calls series::exportSeries.
#include <QMetaType>
#include <QWidget>
#include <vector>

#include "analysis/kinetics.h"
#include "analysis/layout.h"
#include "core/printer.h"
#include "ui_qt/series/series_plate.h"
#include "ui_qt/series/series_report.h"
#include "ui_qt/series/series_slope_models.h"
#include "series/series.h"
#include "series/series_export.h"

class QAbstractAxis;
class QChart;
class QCheckBox;
class QLogValueAxis;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QTableView;
class QValueAxis;

namespace ui_qt {

class KineticTableModel;

class SeriesWindow : public QWidget {
    Q_OBJECT
public:
    explicit SeriesWindow(QWidget* parent = nullptr);

    // Shows this series in place of the one shown.
    void setSeries(series::Series series);
    // Adds one cycle's read (a cycle already shown is replaced). A read of
    // another series is refused: false, nothing changes.
    bool appendRead(const core::ReadOut& read);
    const series::Series& series() const { return series_; }

    // The unit of the values: "OD" (the default) or "value".
    void setValueUnit(const QString& unit);

    std::vector<int> selectedWells() const { return plate->selectedWells(); }
    void selectWells(const std::vector<int>& wells) { plate->setSelectedWells(wells); }

    // The layout the parameters are grouped by (blank wells subtracted per
    // cycle); an empty layout gives a row per well and no groups.
    void setPlateLayout(analysis::Layout layout);
    const analysis::Layout& plateLayout() const { return layout_; }
    // The kinetic parameters as shown, from the series' reads.
    const series::ParameterTable& parameterTable() const;
    // Puts the parameter table on the clipboard as tab-separated text.
    void copyParameters();

    // The report as it would be printed now: the series' label, how it was
    // read, the large chart and the parameter table.
    SeriesReport report() const;
    // The report as a PDF file at `path` (A4, landscape), or on a printer
    // chosen in the print dialog.
    ui::PrintOutcome exportReportPdf(const QString& path);
    ui::PrintOutcome printReport();

    int slopeWindow() const;
    const Slopes& slopes() const { return slopes_; }

    SeriesPlate* plate = nullptr;            // seriesPlate; smallChart_A1 … smallChart_H12
    QChartView* chartView = nullptr;         // selectedChart
    QChart* chart = nullptr;
    QValueAxis* timeAxis = nullptr;
    QValueAxis* valueAxis = nullptr;         // the values' axis, linear …
    QLogValueAxis* logValueAxis = nullptr;   // … or logarithmic (positive values only)
    QComboBox* timeUnit = nullptr;           // timeUnit: s, min or h on the time axis
    QCheckBox* logAxis = nullptr;            // logAxis: the values on a logarithmic axis
    QSpinBox* windowPoints = nullptr;        // slopeWindowPoints
    QComboBox* slopeOrder = nullptr;         // slopeOrder: well order or steepest first
    QTableView* slopeTable = nullptr;        // slopeTable
    QTableView* slopeHeatMap = nullptr;      // slopeHeatMap
    QLabel* heatMapLegend = nullptr;         // slopeHeatMapLegend
    QLabel* status = nullptr;                // seriesStatus
    QCheckBox* groupCurves = nullptr;        // groupCurves: the groups' mean curves in the large chart
    QTableView* kineticTable = nullptr;      // kineticTable
    QPushButton* copyParametersButton = nullptr;
    QPushButton* applyLayoutButton = nullptr;   // asks for a layout file (layoutRequested)
    QPushButton* exportLongCsvButton = nullptr;
    QPushButton* exportMatrixCsvButton = nullptr;
    QPushButton* exportXlsxButton = nullptr;
    QPushButton* exportPdfButton = nullptr;   // asks for the report as PDF (reportRequested)
    QPushButton* printButton = nullptr;       // prints the report

signals:
    void exportRequested(series::ExportForm form);
    // The PDF button: whoever owns the window chooses the file and calls exportReportPdf.
    void reportRequested();
    // The print button: whoever owns the window calls printReport and tells a failure.
    void printRequested();
    // The layout button: whoever owns the window lets the operator choose a
    // layout file and calls setPlateLayout.
    void layoutRequested();

private:
    void rebuildPoints();
    void showSelection();
    void extendSelection(const core::ReadOut& read);
    void fitAxes(bool anew);
    void describeChart();
    void computeSlopes();
    void computeKinetics();
    void changeAxes();
    QAbstractAxis* currentValueAxis() const;
    QList<QPointF> chartPoints(const std::vector<series::Point>& points) const;
    void showGroupCurves();
    void showStatus();

    series::Series series_;
    WellPoints points_;
    Slopes slopes_{};
    QString unit_ = QStringLiteral("OD");
    double secondsPerUnit_ = 1;   // of the time axis
    QString timeSymbol_ = QStringLiteral("s");
    SlopeTableModel* tableModel_ = nullptr;
    SlopePlateModel* plateModel_ = nullptr;
    KineticTableModel* kineticModel_ = nullptr;
    analysis::Layout layout_;
    analysis::SeriesKinetics kinetics_;
    std::vector<int> shown_;   // the wells the large chart holds, in its order
    std::vector<QLineSeries*> groupLines_;   // after the wells' curves
};

}  // namespace ui_qt

Q_DECLARE_METATYPE(series::ExportForm)
