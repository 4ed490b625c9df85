/*
 * Builds the series window and keeps its plate, chart, tables and buttons in step with the reads.
 * Reads enter through setSeries or appendRead and become one list of points per well in points_;
 * the curves and the slopes come from those lists, the kinetic parameters from the series and the
 * layout. Changes of selection, slope window or axes redo the parts that depend on them. shown_
 * and groupLines_ record which curves the chart holds, so they must change together with it. The
 * export, print and layout buttons just emit signals.
 */
#include "ui_qt/series/series_window.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPen>
#include <QShortcut>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <span>

#include "analysis/kinetic_table.h"
#include "ui_qt/windows/about_dialog.h"
#include "ui_qt/series/kinetic_table_model.h"
#include "series/series_details.h"
#include "ui_qt/windows/widget_helpers.h"
#include "series/slope.h"

namespace ui_qt {

namespace {

constexpr int kDefaultSlopeWindow = 5;

QString wellText(int well) {
    return QString::fromStdString(core::wellName(core::wellRow(well), core::wellColumn(well)));
}

struct TimeUnit {
    const char* symbol;
    double seconds;
};
// In the order of the timeUnit entries, because changeAxes looks the unit up by the combo box's
// index. Elapsed seconds are divided by the factor, so 90 s is drawn at 1.5 min.
constexpr TimeUnit kTimeUnits[] = {{"s", 1.0}, {"min", 60.0}, {"h", 3600.0}};

QPushButton* exportButton(const QString& label, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    nameAfterLabel(button);
    return button;
}

QTableView* tableView(const char* objectName, const QString& accessibleName, QWidget* parent) {
    auto* view = named(new QTableView(parent), objectName, accessibleName);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next widget instead of walking through its cells, so the tab
    // order set in the constructor works from the keyboard.
    view->setTabKeyNavigation(false);
    return view;
}

}  // namespace

SeriesWindow::SeriesWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("seriesWindow"));
    setWindowTitle(tr("Series"));
    setAccessibleName(tr("Series"));

    plate = new SeriesPlate(this);
    // The plate gets the address of points_. Later updates change the lists in place and just call
    // pointsChanged, with no new pointer.
    plate->setPoints(&points_);

    chart = new QChart;
    chart->setObjectName(QStringLiteral("selectedChartModel"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    timeAxis = new QValueAxis(chart);
    timeAxis->setTitleText(tr("Time (%1)").arg(timeSymbol_));
    timeAxis->setLabelFormat(QStringLiteral("%g"));
    valueAxis = new QValueAxis(chart);
    valueAxis->setTitleText(unit_);
    valueAxis->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(timeAxis, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    logValueAxis = new QLogValueAxis(chart);   // added in place of the linear one when chosen
    logValueAxis->setTitleText(unit_);
    logValueAxis->setLabelFormat(QStringLiteral("%g"));
    logValueAxis->setBase(10);
    logValueAxis->setMinorTickCount(-1);

    auto* timeLabel = new QLabel(tr("&Time in:"), this);
    timeUnit = named(new QComboBox(this), "timeUnit", tr("Time in"));
    timeUnit->addItem(tr("seconds"));
    timeUnit->addItem(tr("minutes"));
    timeUnit->addItem(tr("hours"));
    timeLabel->setBuddy(timeUnit);
    logAxis = named(new QCheckBox(tr("Logarithmic &values"), this), "logAxis", tr("Logarithmic values"));
    logAxis->setToolTip(tr("Values of zero and below are left out of the chart on a logarithmic axis"));
    chartView = named(new QChartView(chart, this), "selectedChart", tr("Selected wells"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumSize(360, 260);

    auto* windowLabel = new QLabel(tr("Slope &window (points):"), this);
    windowPoints = named(new QSpinBox(this), "slopeWindowPoints", tr("Slope window (points)"));
    // The slope and kinetic computations take this value as it is, so the lower bound here is what
    // keeps the window from falling below kMinSlopeWindow.
    windowPoints->setRange(series::kMinSlopeWindow, 1000);
    windowPoints->setValue(kDefaultSlopeWindow);
    windowPoints->setToolTip(tr("The slope is fitted by least squares to this many consecutive points"));
    windowLabel->setBuddy(windowPoints);

    status = named(new QLabel(this), "seriesStatus", tr("Series status"));
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    exportLongCsvButton = exportButton(tr("Export CSV, &long form"), "exportLongCsvButton", this);
    exportMatrixCsvButton = exportButton(tr("Export CSV, &matrix form"), "exportMatrixCsvButton", this);
    exportXlsxButton = exportButton(tr("Export .&xlsx"), "exportXlsxButton", this);
    exportPdfButton = exportButton(tr("Export P&DF report"), "exportPdfButton", this);
    exportPdfButton->setToolTip(tr("The chart and the parameter table as a PDF file"));
    printButton = exportButton(tr("P&rint report…"), "printButton", this);

    tableModel_ = new SlopeTableModel(this);
    slopeTable = tableView("slopeTable", tr("Maximum slopes"), this);
    // In the well order, or the steepest wells first.
    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(tableModel_);
    sorted->setSortRole(SlopeTableModel::SortRole);
    // The proxy sorts again by itself when the model reports changed data, so computeSlopes needs
    // no sort call of its own.
    sorted->sort(SlopeTableModel::WellColumn, Qt::AscendingOrder);
    slopeTable->setModel(sorted);
    auto* sortLabel = new QLabel(tr("&Order:"), this);
    slopeOrder = named(new QComboBox(this), "slopeOrder", tr("Order of the slope table"));
    slopeOrder->addItem(tr("Well order"));
    slopeOrder->addItem(tr("Steepest first"));
    sortLabel->setBuddy(slopeOrder);
    connect(slopeOrder, &QComboBox::currentIndexChanged, this, [sorted](int index) {
        if (index == 1)
            sorted->sort(SlopeTableModel::SlopeColumn, Qt::DescendingOrder);
        else
            sorted->sort(SlopeTableModel::WellColumn, Qt::AscendingOrder);
    });
    slopeTable->verticalHeader()->hide();
    // Sized to the contents once per series: sizing on every new cycle
    // would measure every cell's text each time.
    slopeTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    slopeTable->horizontalHeader()->setStretchLastSection(true);

    kineticModel_ = new KineticTableModel(this);
    kineticTable = tableView("kineticTable", tr("Kinetic parameters"), this);
    kineticTable->setModel(kineticModel_);
    kineticTable->verticalHeader()->hide();
    kineticTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    kineticTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    kineticTable->setToolTip(tr("Ctrl+C copies the whole table as tab-separated text"));
    // Ctrl+C in the table copies the whole table, not the current cell.
    auto* copyKeys = new QShortcut(QKeySequence::Copy, kineticTable, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // The shortcut is limited to the table and its children, so Ctrl+C with the focus elsewhere in
    // the window keeps its usual meaning.
    connect(copyKeys, &QShortcut::activated, this, &SeriesWindow::copyParameters);
    copyParametersButton = exportButton(tr("Co&py parameters"), "copyParametersButton", this);
    copyParametersButton->setToolTip(tr("Puts the parameter table on the clipboard as tab-separated text"));
    applyLayoutButton = exportButton(tr("&Apply layout…"), "applyLayoutButton", this);
    applyLayoutButton->setToolTip(tr("Groups the wells by a layout file (well,type,group,concentration)"));
    groupCurves = named(new QCheckBox(tr("&Group means in the chart"), this), "groupCurves",
                        tr("Group means in the chart"));
    // Checked but disabled until setPlateLayout brings a layout that is not empty: the means then
    // appear at once, without a further click.
    groupCurves->setChecked(true);
    groupCurves->setEnabled(false);

    plateModel_ = new SlopePlateModel(this);
    slopeHeatMap = tableView("slopeHeatMap", tr("Maximum slope heat map"), this);
    slopeHeatMap->setModel(plateModel_);
    slopeHeatMap->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    slopeHeatMap->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    slopeHeatMap->setWordWrap(false);
    heatMapLegend = named(new QLabel(this), "slopeHeatMapLegend", tr("Heat map colours"));
    heatMapLegend->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(plate, 3);
    top->addWidget(chartView, 2);

    auto* controls = new QHBoxLayout;
    controls->addWidget(timeLabel);
    controls->addWidget(timeUnit);
    controls->addWidget(logAxis);
    controls->addSpacing(16);
    controls->addWidget(windowLabel);
    controls->addWidget(windowPoints);
    controls->addSpacing(16);
    controls->addWidget(status, 1);
    controls->addWidget(exportLongCsvButton);
    controls->addWidget(exportMatrixCsvButton);
    controls->addWidget(exportXlsxButton);
    controls->addWidget(exportPdfButton);
    controls->addWidget(printButton);

    auto* heat = new QVBoxLayout;
    heat->addWidget(slopeHeatMap, 1);
    heat->addWidget(heatMapLegend);
    auto* order = new QHBoxLayout;
    order->addWidget(sortLabel);
    order->addWidget(slopeOrder);
    order->addStretch(1);
    auto* table = new QVBoxLayout;
    table->addLayout(order);
    table->addWidget(slopeTable, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(table, 2);
    bottom->addLayout(heat, 3);

    auto* parameterBar = new QHBoxLayout;
    auto* parameterTitle = new QLabel(tr("Kinetic parameters (blank wells subtracted per cycle)"), this);
    parameterTitle->setBuddy(kineticTable);
    parameterBar->addWidget(parameterTitle, 1);
    parameterBar->addWidget(applyLayoutButton);
    parameterBar->addWidget(groupCurves);
    parameterBar->addWidget(copyParametersButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    layout->addLayout(controls);
    layout->addLayout(bottom, 2);
    layout->addLayout(parameterBar);
    layout->addWidget(kineticTable, 2);
    resize(1200, 960);

    // Each call puts its second widget right after its first, so the pairs form a chain and have
    // to stay in this order. A new control needs a link in the chain, or Tab reaches it out of
    // place.
    setTabOrder(plate->chart(0), chartView);
    setTabOrder(chartView, timeUnit);
    setTabOrder(timeUnit, logAxis);
    setTabOrder(logAxis, windowPoints);
    setTabOrder(windowPoints, exportLongCsvButton);
    setTabOrder(exportLongCsvButton, exportMatrixCsvButton);
    setTabOrder(exportMatrixCsvButton, exportXlsxButton);
    setTabOrder(exportXlsxButton, exportPdfButton);
    setTabOrder(exportPdfButton, printButton);
    setTabOrder(printButton, slopeOrder);
    setTabOrder(slopeOrder, slopeTable);
    setTabOrder(slopeTable, slopeHeatMap);
    setTabOrder(slopeHeatMap, applyLayoutButton);
    setTabOrder(applyLayoutButton, groupCurves);
    setTabOrder(groupCurves, copyParametersButton);
    setTabOrder(copyParametersButton, kineticTable);

    // Connected after the widgets are filled and the models exist; otherwise adding the first
    // combo box entry or presetting the slope window would run a handler too early.
    connect(plate, &SeriesPlate::selectionChanged, this, &SeriesWindow::showSelection);
    connect(windowPoints, &QSpinBox::valueChanged, this, [this] {
        // The slope table and the kinetic parameters both depend on the window size, so they are
        // redone together.
        computeSlopes();
        computeKinetics();
    });
    connect(timeUnit, &QComboBox::currentIndexChanged, this, [this] { changeAxes(); });
    connect(logAxis, &QCheckBox::toggled, this, [this] { changeAxes(); });
    connect(copyParametersButton, &QPushButton::clicked, this, &SeriesWindow::copyParameters);
    connect(exportPdfButton, &QPushButton::clicked, this, &SeriesWindow::reportRequested);
    connect(applyLayoutButton, &QPushButton::clicked, this, &SeriesWindow::layoutRequested);
    connect(printButton, &QPushButton::clicked, this, &SeriesWindow::printRequested);
    connect(groupCurves, &QCheckBox::toggled, this, [this] { showGroupCurves(); });
    connect(exportLongCsvButton, &QPushButton::clicked, this,
            [this] { emit exportRequested(series::ExportForm::LongCsv); });
    connect(exportMatrixCsvButton, &QPushButton::clicked, this,
            [this] { emit exportRequested(series::ExportForm::MatrixCsv); });
    connect(exportXlsxButton, &QPushButton::clicked, this, [this] { emit exportRequested(series::ExportForm::Xlsx); });

    // With no reads yet, these calls set the first texts: the hint in the chart's title, the empty
    // tables and the status line. They run last because they write to the models and widgets made
    // above.
    showSelection();
    computeSlopes();
    computeKinetics();
    showStatus();
    slopeTable->resizeColumnsToContents();
}

int SeriesWindow::slopeWindow() const { return windowPoints->value(); }

void SeriesWindow::setPlateLayout(analysis::Layout layout) {
    layout_ = std::move(layout);
    // The check box keeps its own state while disabled, so a user's choice to hide the means
    // survives a change of layout.
    groupCurves->setEnabled(!layout_.empty());
    computeKinetics();
    kineticTable->resizeColumnsToContents();
}

// A reference to the model's table, whose content changes with the next computeKinetics; report()
// therefore copies it.
const series::ParameterTable& SeriesWindow::parameterTable() const { return kineticModel_->table(); }

SeriesReport SeriesWindow::report() const {
    SeriesReport out;
    out.title = QString::fromStdString(series::seriesLabel(series_));
    // The report refers to the live chart view, so it has to be drawn while the window exists, and
    // it shows the selection and axes of that moment.
    out.chart = chartView;
    out.parameters = parameterTable();
    // The details describe the first read that did not fail. If there is none, the lines on
    // filters, shaking, interval and reader are left out, and the count of reads still appears.
    const core::ReadOut* first = nullptr;
    for (const auto& read : series_.reads())
        if (!read.failed) {
            first = &read;
            break;
        }
    if (first) {
        const std::vector<std::string> f =
            series::detailFields(*first, series::readInterval(series_), programVersion().toStdString());
        // The fields are taken by position: 0 and 1 the filters, 2 the shaking, 3 the interval, 4
        // and 5 the reader. The index is not checked, so detailFields has to give at least six, in
        // this order, with an empty text for what is unknown.
        const auto q = [&f](size_t i) { return QString::fromStdString(f[i]); };
        out.details << (f[1].empty() ? tr("Filter %1").arg(q(0)) : tr("Filters %1/%2").arg(q(0), q(1)));
        out.details << tr("Shaking: %1").arg(q(2));
        if (!f[3].empty()) out.details << tr("Interval: %1 s").arg(q(3));
        out.details << (f[5].empty() ? tr("Reader: %1").arg(q(4)) : tr("Reader: %1 (%2)").arg(q(4), q(5)));
    }
    out.details << tr("%1 reads; program version %2").arg(series_.size()).arg(programVersion());
    if (!layout_.empty()) out.details << tr("Blank wells subtracted per cycle; groups from the layout applied");
    return out;
}

ui::PrintOutcome SeriesWindow::exportReportPdf(const QString& path) {
    // Kept in a local because the page painter holds a reference to the report, not a copy; it has
    // to last until writePdfPages returns.
    const SeriesReport pages = report();
    return writePdfPages(path, QPageLayout::Landscape, seriesReportPages(pages));
}

ui::PrintOutcome SeriesWindow::printReport() {
    // As in exportReportPdf, the local keeps the report alive while the pages are drawn.
    const SeriesReport pages = report();
    return printPages(this, windowTitle(), QPageLayout::Landscape, seriesReportPages(pages));
}

void SeriesWindow::copyParameters() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(series::parameterTsv(parameterTable())));
}

// The parameters from the series' reads and the layout, and the groups'
// mean curves with them.
void SeriesWindow::computeKinetics() {
    // The window size is the one the slope table uses. kinetics_ is stored before showGroupCurves
    // runs, since the mean curves and the fit of the axes read the groups from it.
    kinetics_ = analysis::seriesKinetics(series_, layout_, analysis::KineticOptions{slopeWindow()});
    kineticModel_->setTable(analysis::kineticTable(kinetics_, layout_));
    showGroupCurves();
}

void SeriesWindow::showGroupCurves() {
    // removeSeries hands the line back to the caller, so it is deleted here. removeAllSeries
    // deletes the lines itself, which is why the places that call it clear groupLines_ without a
    // delete.
    for (QLineSeries* line : groupLines_) {
        chart->removeSeries(line);
        delete line;
    }
    groupLines_.clear();
    if (groupCurves->isChecked() && !layout_.empty())
        for (const auto& group : kinetics_.groups) {
            auto* line = new QLineSeries(chart);
            line->setName(tr("%1 (mean)").arg(QString::fromStdString(group.name)));
            QPen pen = line->pen();
            pen.setStyle(Qt::DashLine);
            pen.setWidthF(2.0);
            line->setPen(pen);
            line->replace(chartPoints(group.curve));
            // Added behind the wells' curves, an order extendSelection relies on. A series can be
            // attached to an axis just after it has joined the chart, so addSeries comes first.
            chart->addSeries(line);
            line->attachAxis(timeAxis);
            line->attachAxis(currentValueAxis());
            groupLines_.push_back(line);
        }
    // A mean curve may reach beyond the wells shown; the axes move in that case and otherwise stay
    // as they are.
    fitAxes(false);
}

QAbstractAxis* SeriesWindow::currentValueAxis() const {
    return logAxis->isChecked() ? static_cast<QAbstractAxis*>(logValueAxis) : valueAxis;
}

// The points as the large chart draws them: time in the unit chosen, and on
// a logarithmic axis only the positive values.
QList<QPointF> SeriesWindow::chartPoints(const std::vector<series::Point>& points) const {
    // Zero and negative values have no logarithm, so such points are dropped and the line joins
    // their neighbours. In minutes, a point at 120 s gets x = 2.
    const bool positiveOnly = logAxis->isChecked();
    QList<QPointF> out;
    out.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& p : points)
        if (!positiveOnly || p.value > 0) out.append(QPointF(p.elapsedSeconds / secondsPerUnit_, p.value));
    return out;
}

// Another time unit or value scale: every curve of the large chart anew.
void SeriesWindow::changeAxes() {
    // The clamp turns the index -1 of a combo box without a current entry into 0, that is seconds.
    const TimeUnit& unit = kTimeUnits[std::clamp(timeUnit->currentIndex(), 0, 2)];
    secondsPerUnit_ = unit.seconds;
    timeSymbol_ = QString::fromLatin1(unit.symbol);
    timeAxis->setTitleText(tr("Time (%1)").arg(timeSymbol_));
    // The curves hold points already converted to the old unit and filtered for the old scale, so
    // they are discarded rather than adjusted. The mean lines are deleted with them, hence the
    // cleared list.
    chart->removeAllSeries();
    groupLines_.clear();
    QAbstractAxis* wanted = currentValueAxis();
    QAbstractAxis* other = wanted == valueAxis ? static_cast<QAbstractAxis*>(logValueAxis) : valueAxis;
    // True when the value scale has changed; a new time unit alone leaves the value axis in place.
    // removeAxis does not delete the axis, so it can be added again at the next switch.
    if (chart->axes(Qt::Vertical).contains(other)) {
        chart->removeAxis(other);
        chart->addAxis(wanted, Qt::AlignLeft);
    }
    // showSelection redraws when the selection differs from shown_, so emptying shown_ makes it
    // draw the selected wells again.
    shown_.clear();
    showSelection();
}

void SeriesWindow::setValueUnit(const QString& unit) {
    unit_ = unit;
    valueAxis->setTitleText(unit);
    logValueAxis->setTitleText(unit);
    plate->setValueUnit(unit);
    // The values are not converted. The slopes are computed again so that the new unit reaches the
    // column title, the tooltips and the legend; the columns are sized afterwards, when the title
    // has its new length.
    computeSlopes();
    describeChart();
    slopeTable->resizeColumnsToContents();
}

void SeriesWindow::setSeries(series::Series series) {
    series_ = std::move(series);
    rebuildPoints();
}

bool SeriesWindow::appendRead(const core::ReadOut& read) {
    // Decided before the append, since afterwards the last read may be this one. After cycle 5, a
    // read of cycle 6 takes the short way, while cycle 4 belongs further back and leads to a full
    // rebuild. The check for an empty series comes first because back() needs an element.
    const bool atEnd = series_.empty() || read.cycle > series_.reads().back().cycle;
    // A refused read leaves the window as it was, and the caller learns of it from the result.
    if (!series_.append(read)) return false;
    if (!atEnd) {
        rebuildPoints();
        return true;
    }
    series::Point p;
    // A well for which pointOf finds no value gets no point in this cycle, so the wells' lists can
    // differ in length.
    for (int w = 0; w < core::kWells; ++w)
        if (series::pointOf(read, w, p)) points_[static_cast<size_t>(w)].push_back(p);
    plate->pointsChanged();
    // points_ already holds the new points here, which fitAxes relies on. The kinetics follow and
    // replace the mean curves, whereas the wells' curves are merely extended.
    extendSelection(read);
    computeSlopes();
    computeKinetics();
    showStatus();
    return true;
}

void SeriesWindow::rebuildPoints() {
    // The lists are filled first because everything below reads them. The means showSelection may
    // draw still come from the previous kinetics; computeKinetics replaces them a few lines
    // further on.
    for (int w = 0; w < core::kWells; ++w) points_[static_cast<size_t>(w)] = series_.points(w);
    plate->pointsChanged();
    shown_.clear();   // every curve of the large chart anew
    showSelection();
    computeSlopes();
    computeKinetics();
    showStatus();
    slopeTable->resizeColumnsToContents();
    kineticTable->resizeColumnsToContents();
}

void SeriesWindow::showSelection() {
    const std::vector<int> wells = plate->selectedWells();
    // With an unchanged selection the curves stay, and just the title and the description are
    // renewed.
    if (wells != shown_) {
        // Axes first, then the curves: each curve is laid out once.
        chart->removeAllSeries();
        groupLines_.clear();
        // Set before fitAxes, which looks in shown_ for the wells to fit. groupLines_ is empty at
        // this point, so the first fit covers the wells alone, and showGroupCurves widens it where
        // a mean needs more room.
        shown_ = wells;
        fitAxes(true);
        for (const int w : wells) {
            auto* line = new QLineSeries(chart);
            line->setName(wellText(w));
            line->replace(chartPoints(points_[static_cast<size_t>(w)]));
            chart->addSeries(line);
            line->attachAxis(timeAxis);
            line->attachAxis(currentValueAxis());
        }
        if (kineticModel_) showGroupCurves();
    }
    QStringList names;
    for (const int w : wells) names << wellText(w);
    chart->setTitle(wells.empty() ? tr("Select wells in the plate") : names.join(QStringLiteral(", ")));
    describeChart();
}

// What the chart shows, for a screen reader: the wells and the axes' spans.
void SeriesWindow::describeChart() {
    if (shown_.empty()) {
        chartView->setAccessibleDescription(tr("No well selected"));
        return;
    }
    QStringList names;
    for (const int w : shown_) names << wellText(w);
    const bool log = logAxis->isChecked();
    // The spans are read from the axes, not from the points, so the description matches the
    // rounded ranges on the screen. The time axis is already in the unit chosen.
    const double low = log ? logValueAxis->min() : valueAxis->min();
    const double high = log ? logValueAxis->max() : valueAxis->max();
    chartView->setAccessibleDescription((log ? tr("%1 over time; time %2 to %3 %4, %5 %6 to %7, logarithmic")
                                             : tr("%1 over time; time %2 to %3 %4, %5 %6 to %7"))
                                            .arg(names.join(u", "))
                                            .arg(timeAxis->min(), 0, 'g', 6)
                                            .arg(timeAxis->max(), 0, 'g', 6)
                                            .arg(timeSymbol_)
                                            .arg(unit_)
                                            .arg(low, 0, 'g', 4)
                                            .arg(high, 0, 'g', 4));
}

void SeriesWindow::extendSelection(const core::ReadOut& read) {
    // The list starts with the wells' curves in the order of shown_, followed by the group means.
    // With two wells and two groups there are four lines, and entries 0 and 1 belong to shown_[0]
    // and shown_[1].
    const auto lines = chart->series();
    series::Point p;
    // The axes move before the points are added, so a range change and the new points do not lay
    // the curves out twice.
    fitAxes(false);
    const bool positiveOnly = logAxis->isChecked();
    for (size_t i = 0; i < shown_.size() && i < static_cast<size_t>(lines.size()); ++i)
        if (series::pointOf(read, shown_[i], p) && (!positiveOnly || p.value > 0))
            static_cast<QLineSeries*>(lines[static_cast<qsizetype>(i)])->append(p.elapsedSeconds / secondsPerUnit_,
                                                                                p.value);
}

// A new fit when the selection changed; as cycles come in, only when a point
// falls outside the axes (each new range moves every curve anew).
void SeriesWindow::fitAxes(bool anew) {
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    // Stays 0 as long as no positive value has turned up, which the code below takes as a sign
    // that there is nothing to fit on a logarithmic axis.
    double lowestPositive = 0;   // for a logarithmic axis
    bool any = false;
    const auto take = [&](const std::vector<series::Point>& points) {
        for (const auto& p : points) {
            // The first point replaces the placeholder range of 0 to 1; otherwise values between
            // 0.4 and 0.6 would still be fitted from 0 to 1.
            if (!any) {
                x0 = x1 = p.elapsedSeconds;
                y0 = y1 = p.value;
                any = true;
            }
            x0 = std::min(x0, p.elapsedSeconds);
            x1 = std::max(x1, p.elapsedSeconds);
            y0 = std::min(y0, p.value);
            y1 = std::max(y1, p.value);
            if (p.value > 0 && (!(lowestPositive > 0) || p.value < lowestPositive)) lowestPositive = p.value;
        }
    };
    for (const int w : shown_) take(points_[static_cast<size_t>(w)]);
    // The means count just while they are drawn, so hidden ones do not stretch the axes.
    if (!groupLines_.empty())
        for (const auto& group : kinetics_.groups) take(group.curve);
    // The points are in seconds and the axis is in the unit chosen, so the conversion has to come
    // before the comparison with the axis.
    x0 /= secondsPerUnit_;
    x1 /= secondsPerUnit_;
    const bool log = logAxis->isChecked();
    if (log) y0 = lowestPositive;
    const double shownLow = log ? logValueAxis->min() : valueAxis->min();
    const double shownHigh = log ? logValueAxis->max() : valueAxis->max();
    // When the data still fits, the range stays, even if it has become wider than needed. A new
    // selection passes true and so also gets a narrower range.
    if (!anew && x0 >= timeAxis->min() && x1 <= timeAxis->max() && y0 >= shownLow && y1 <= shownHigh) return;
    // One point, or several at the same time, would give a range without width, so the axis gets
    // one unit: a point at 3 min is shown from 3 to 4.
    if (x1 <= x0) x1 = x0 + 1;
    timeAxis->setRange(x0, x1);
    // Rounds the range outwards to even tick values, which can leave room for the next cycles
    // before the axis has to move again.
    timeAxis->applyNiceNumbers();
    if (log) {
        // Whole decades around the positive values; a decade when there are none.
        if (!(y0 > 0) || !(y1 > 0)) y0 = 0.1, y1 = 1;
        // Values from 0.03 to 2.5 give an axis from 0.01 to 10.
        logValueAxis->setRange(std::pow(10.0, std::floor(std::log10(y0))), std::pow(10.0, std::ceil(std::log10(y1))));
        // A range of exactly one power of ten rounds to itself at both ends: if the positive
        // values are all 1, the axis would run from 1 to 1, and becomes 1 to 10.
        if (logValueAxis->max() <= logValueAxis->min()) logValueAxis->setMax(logValueAxis->min() * 10);
    } else {
        // A flat curve gets a height of one: values of 0.3 give -0.2 to 0.8, and the margin of 5%
        // on each side makes that -0.25 to 0.85 before rounding.
        if (y1 <= y0) {
            y0 -= 0.5;
            y1 += 0.5;
        }
        const double margin = (y1 - y0) * 0.05;
        valueAxis->setRange(y0 - margin, y1 + margin);
        valueAxis->applyNiceNumbers();
    }
    // Reached when a range was set anew, so the spoken spans follow the axes.
    describeChart();
}

void SeriesWindow::computeSlopes() {
    // The slopes are per second whatever unit the time axis shows, so changeAxes does not need to
    // compute them again.
    const int window = slopeWindow();
    for (int w = 0; w < core::kWells; ++w)
        slopes_[static_cast<size_t>(w)] = series::maxSlope(std::span(points_[static_cast<size_t>(w)]), window);
    tableModel_->setSlopes(slopes_, unit_);
    plateModel_->setSlopes(slopes_, unit_);
    const bool any = std::any_of(slopes_.begin(), slopes_.end(), [](const auto& s) { return s.ok(); });
    // The legend takes its range from the plate model, so it is written after setSlopes has worked
    // that range out.
    heatMapLegend->setText(
        any ? tr("Colours from dark violet (lowest, %1 %3/s) to yellow (highest, %2 %3/s)")
                  .arg(plateModel_->lowest(), 0, 'g', 4)
                  .arg(plateModel_->highest(), 0, 'g', 4)
                  .arg(unit_)
            : tr("No slope yet: every well needs at least %1 points").arg(window));
}

void SeriesWindow::showStatus() {
    const QString label = QString::fromStdString(series::seriesLabel(series_));
    setWindowTitle(label.isEmpty() ? tr("Series") : tr("Series %1").arg(label));
    if (series_.empty()) {
        status->setText(tr("No reads yet"));
    } else {
        const auto& last = series_.reads().back();
        status->setText(tr("%1 reads, last cycle %2 at %3 s")
                            .arg(series_.size())
                            .arg(last.cycle)
                            .arg(last.elapsedSeconds, 0, 'g', 6));
    }
    // Without a read there is nothing to export or print; the buttons become available with the
    // first one.
    const bool any = !series_.empty();
    exportLongCsvButton->setEnabled(any);
    exportMatrixCsvButton->setEnabled(any);
    exportXlsxButton->setEnabled(any);
    exportPdfButton->setEnabled(any);
    printButton->setEnabled(any);
}

}  // namespace ui_qt
