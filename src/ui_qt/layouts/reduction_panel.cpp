#include "ui_qt/layouts/reduction_panel.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "exports/heat_scale.h"
#include "ui_qt/accessibility/accessibility.h"
#include "ui_qt/layouts/curve_chart.h"
#include "ui_qt/layouts/layout_grid.h"
#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

namespace {

QTableWidgetItem* cellItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QColor colourOf(exports::Rgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

}  // namespace

ReductionPanel::ReductionPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reductionPanel"));
    setAccessibleName(tr("Data reduction"));

    viewChoice = named(new QComboBox(this), "reductionView", tr("Plate view"));
    viewChoice->addItem(tr("Raw values"), static_cast<int>(analysis::PlateView::Raw));
    viewChoice->addItem(tr("Blank-corrected"), static_cast<int>(analysis::PlateView::BlankCorrected));
    viewChoice->addItem(tr("Concentration"), static_cast<int>(analysis::PlateView::Concentration));
    auto* viewLabel = new QLabel(tr("&View:"), this);
    viewLabel->setBuddy(viewChoice);
    summary = named(new QLabel(this), "reductionSummary", tr("Reduction summary"));
    summary->setTextFormat(Qt::PlainText);
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    plate = named(new QTableWidget(core::kRows, core::kColumns, this), "reductionPlate", tr("Plate in the chosen view"));
    QStringList rows, columns;
    for (int r = 0; r < core::kRows; ++r) rows << QString(QChar(u'A' + r));
    for (int c = 0; c < core::kColumns; ++c) columns << QString::number(c + 1);
    plate->setVerticalHeaderLabels(rows);
    plate->setHorizontalHeaderLabels(columns);
    plate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    plate->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    plate->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    plate->setMinimumHeight(plate->verticalHeader()->minimumSectionSize() * (core::kRows + 1) + 4);
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) {
            auto* item = cellItem({});
            item->setTextAlignment(Qt::AlignCenter);
            plate->setItem(r, c, item);
        }

    chart = named(new QChartView(this), "curveChart", tr("Standard curve"));
    chart->setRenderHint(QPainter::Antialiasing);
    chart->setMinimumSize(360, 260);
    chart->setFocusPolicy(Qt::TabFocus);

    groups = named(new QTableWidget(0, 8, this), "groupTable", tr("Groups"));
    QStringList headers;
    for (const char* h : {QT_TR_NOOP("Group"), QT_TR_NOOP("Type"), QT_TR_NOOP("n"), QT_TR_NOOP("Mean"),
                          QT_TR_NOOP("SD"), QT_TR_NOOP("CV %"), QT_TR_NOOP("Concentration"), QT_TR_NOOP("Flags")})
        headers << tr(h);
    groups->setHorizontalHeaderLabels(headers);
    groups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groups->verticalHeader()->setVisible(false);
    groups->horizontalHeader()->setStretchLastSection(true);

    auto* top = new QHBoxLayout;
    top->addWidget(viewLabel);
    top->addWidget(viewChoice);
    top->addSpacing(16);
    top->addWidget(summary, 1);
    // One at a time, each with the whole room: the plate, the curve, the groups.
    tabs = named(new QTabWidget(this), "reductionTabs", tr("Data reduction"));
    tabs->addTab(plate, tr("P&late"));
    tabs->addTab(chart, tr("C&urve"));
    tabs->addTab(groups, tr("&Groups"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);

    connect(viewChoice, &QComboBox::currentIndexChanged, this, [this] { showPlate(); });
    setVisible(false);
}

analysis::PlateView ReductionPanel::view() const {
    return static_cast<analysis::PlateView>(viewChoice->currentData().toInt());
}

void ReductionPanel::setView(analysis::PlateView view) {
    viewChoice->setCurrentIndex(viewChoice->findData(static_cast<int>(view)));
}

void ReductionPanel::setHeatMap(bool on) {
    heatMap_ = on;
    showPlate();
}

void ReductionPanel::clear() {
    read_.reset();
    reduced_.reset();
    setVisible(false);
}

void ReductionPanel::showReadOut(const core::ReadOut& read) {
    read_ = read;
    reduced_ = analysis::reduceWithLayout(read);
    if (!reduced_) {
        setVisible(false);
        return;
    }
    const analysis::Reduction& r = reduced_->reduction;
    QStringList parts;
    parts << (r.blank.mean ? tr("Blank %1 (n = %2)")
                                 .arg(QString::fromStdString(analysis::fixedText(*r.blank.mean)))
                                 .arg(r.blank.n)
                           : tr("No blank wells"));
    parts << curveChartDescription(r);
    summary->setText(parts.join(QStringLiteral("; ")));
    QChart* old = chart->chart();
    chart->setChart(makeCurveChart(r));
    delete old;
    chart->setAccessibleDescription(curveChartDescription(r));
    showPlate();
    showGroups();
    setVisible(true);
}

void ReductionPanel::showPlate() {
    if (!read_ || !reduced_) return;
    const analysis::PlateView shown = view();
    const analysis::Reduction& r = reduced_->reduction;
    std::optional<exports::HeatScale> scale;
    if (heatMap_) {
        // The scale over the values of the view shown.
        double low = INFINITY, high = -INFINITY;
        for (int w = 0; w < core::kWells; ++w)
            if (const auto v = analysis::viewValue(*read_, r, w, shown)) {
                low = std::min(low, *v);
                high = std::max(high, *v);
            }
        if (std::isfinite(low)) scale.emplace(low, high);
    }
    for (int w = 0; w < core::kWells; ++w) {
        QTableWidgetItem* item = plate->item(core::wellRow(w), core::wellColumn(w));
        const QString text = QString::fromStdString(analysis::viewText(*read_, r, w, shown));
        item->setText(text);
        const QString role = wellRoleText(reduced_->layout, w);
        const QString description = text.isEmpty() ? role : role + QStringLiteral("; ") + text;
        item->setToolTip(description);
        item->setData(Qt::AccessibleDescriptionRole, description);
        const auto value = analysis::viewValue(*read_, r, w, shown);
        if (scale && value) {
            item->setBackground(colourOf(scale->colour(*value)));
            item->setForeground(colourOf(scale->textColour(*value)));
        } else {
            const QColor colour = wellTypeColour(reduced_->layout.wells[static_cast<size_t>(w)].type);
            item->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
            item->setForeground(colour.isValid() ? QBrush(Qt::black) : QBrush());
        }
    }
}

void ReductionPanel::showGroups() {
    const auto rows = analysis::groupTableRows(reduced_->reduction);
    groups->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) {
            QString text = QString::fromStdString(rows[i][j]);
            if (j == 1) text = wellTypeText(reduced_->reduction.groups[i].type);
            groups->setItem(static_cast<int>(i), static_cast<int>(j), cellItem(text));
        }
    groups->resizeColumnsToContents();
}

}  // namespace ui_qt
