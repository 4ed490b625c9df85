#pragma once
// The series window: the curves of a kinetic series as a plate of small
// charts, the selected wells in one larger chart with axes, the maximum
// slope of every well as a table and as a heat map, and the exports.
//
// Fed with a whole series (setSeries) or cycle by cycle as the reads arrive
// (appendRead). The export buttons only ask (exportRequested); whoever owns
// the series chooses the file and calls series::exportSeries.
#include <QMetaType>
#include <QWidget>
#include <vector>

#include "qt/series_plate.h"
#include "qt/series_slope_models.h"
#include "series/series.h"
#include "series/series_export.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QValueAxis;

namespace ui_qt {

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

    int slopeWindow() const;
    const Slopes& slopes() const { return slopes_; }

    SeriesPlate* plate = nullptr;            // seriesPlate; smallChart_A1 … smallChart_H12
    QChartView* chartView = nullptr;         // selectedChart
    QChart* chart = nullptr;
    QValueAxis* timeAxis = nullptr;
    QValueAxis* valueAxis = nullptr;
    QSpinBox* windowPoints = nullptr;        // slopeWindowPoints
    QComboBox* slopeOrder = nullptr;         // slopeOrder: well order or steepest first
    QTableView* slopeTable = nullptr;        // slopeTable
    QTableView* slopeHeatMap = nullptr;      // slopeHeatMap
    QLabel* heatMapLegend = nullptr;         // slopeHeatMapLegend
    QLabel* status = nullptr;                // seriesStatus
    QPushButton* exportLongCsvButton = nullptr;
    QPushButton* exportMatrixCsvButton = nullptr;
    QPushButton* exportXlsxButton = nullptr;

signals:
    void exportRequested(series::ExportForm form);

private:
    void rebuildPoints();
    void showSelection();
    void extendSelection(const core::ReadOut& read);
    void fitAxes(bool anew);
    void describeChart();
    void computeSlopes();
    void showStatus();

    series::Series series_;
    WellPoints points_;
    Slopes slopes_{};
    QString unit_ = QStringLiteral("OD");
    SlopeTableModel* tableModel_ = nullptr;
    SlopePlateModel* plateModel_ = nullptr;
    std::vector<int> shown_;   // the wells the large chart holds, in its order
};

}  // namespace ui_qt

Q_DECLARE_METATYPE(series::ExportForm)
