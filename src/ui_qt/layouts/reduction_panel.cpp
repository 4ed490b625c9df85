/*
 * Shows a finished data reduction and lets the operator pick the options for the next one; it
 * works out no numbers itself. showReduction takes a result with its options, sets the two inputs,
 * writes the summary, swaps the chart and refills the group table. In the other direction, a
 * change in either input goes out as optionsChosen, with both values read back from the widgets.
 * The showing_ flag keeps the two directions apart, so that inputs set from code emit nothing.
 */
#include "ui_qt/layouts/reduction_panel.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui_qt/accessibility/accessibility.h"
#include "ui_qt/layouts/curve_chart.h"
#include "ui_qt/layouts/layout_grid.h"
#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

namespace {

// Without Qt::ItemIsEditable in its flags the cell can be selected but not changed. The item
// belongs to nobody until setItem hands it to the table.
QTableWidgetItem* cellItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

ReductionPanel::ReductionPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reductionPanel"));
    setAccessibleName(tr("Data reduction"));

    // Each entry's data, not its translated label, identifies the model: chosen() reads it back
    // and showReduction searches for it. The empty string stands for automatic and matches what
    // showReduction builds when no model is set.
    curveModel = named(new QComboBox(this), "curveModel", tr("Curve model"));
    curveModel->addItem(tr("Automatic"), QString());
    curveModel->addItem(tr("Linear"), QStringLiteral("linear"));
    curveModel->addItem(tr("4PL"), QStringLiteral("4pl"));
    curveModel->addItem(tr("5PL"), QStringLiteral("5pl"));
    curveModel->setToolTip(tr("The standard curve's model; automatic: 4PL from four standard concentrations on, "
                              "else a straight line"));
    auto* modelLabel = new QLabel(tr("Curve &model:"), this);
    modelLabel->setBuddy(curveModel);
    cvLimit = named(new QDoubleSpinBox(this), "cvLimit", tr("CV limit"));
    // The box clamps and rounds what it is given: a limit of 0 would show as 0.1, and 12.34 as
    // 12.3. chosen() returns the value as the box holds it.
    cvLimit->setRange(0.1, 1000.0);
    cvLimit->setDecimals(1);
    cvLimit->setSingleStep(1.0);
    cvLimit->setSuffix(QStringLiteral(" %"));
    cvLimit->setToolTip(tr("Replicates whose CV is above this are flagged"));
    auto* cvLabel = new QLabel(tr("CV &limit:"), this);
    cvLabel->setBuddy(cvLimit);
    summary = named(new QLabel(this), "reductionSummary", tr("Reduction summary"));
    summary->setTextFormat(Qt::PlainText);
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    chart = named(new QChartView(this), "curveChart", tr("Standard curve"));
    chart->setRenderHint(QPainter::Antialiasing);
    chart->setMinimumSize(360, 260);
    chart->setFocusPolicy(Qt::TabFocus);

    // The 8 columns must match the number of headers below; showGroups also relies on the type
    // being column 1.
    groups = named(new QTableWidget(0, 8, this), "groupTable", tr("Groups"));
    QStringList headers;
    // QT_TR_NOOP only marks the literals for the translation tools; tr(h) looks up the translation
    // at run time.
    for (const char* h : {QT_TR_NOOP("Group"), QT_TR_NOOP("Type"), QT_TR_NOOP("n"), QT_TR_NOOP("Mean"),
                          QT_TR_NOOP("SD"), QT_TR_NOOP("CV %"), QT_TR_NOOP("Concentration"), QT_TR_NOOP("Flags")})
        headers << tr(h);
    groups->setHorizontalHeaderLabels(headers);
    groups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groups->verticalHeader()->setVisible(false);
    groups->horizontalHeader()->setStretchLastSection(true);

    auto* top = new QHBoxLayout;
    top->addWidget(modelLabel);
    top->addWidget(curveModel);
    top->addSpacing(12);
    top->addWidget(cvLabel);
    top->addWidget(cvLimit);
    top->addSpacing(16);
    top->addWidget(summary, 1);
    // One at a time, each with the whole room: the curve, the groups.
    tabs = named(new QTabWidget(this), "reductionTabs", tr("Data reduction"));
    tabs->addTab(chart, tr("C&urve"));
    tabs->addTab(groups, tr("&Groups"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);

    // Connected after the entries are added, because the first addItem moves the index from -1 to
    // 0 and would already emit optionsChosen.
    connect(curveModel, &QComboBox::currentIndexChanged, this, [this] {
        if (!showing_) emit optionsChosen(chosen());
    });
    connect(cvLimit, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!showing_) emit optionsChosen(chosen());
    });
    setVisible(false);
}

// Both inputs are read every time, so a receiver gets a complete set of options whichever one
// changed.
analysis::ReductionOptions ReductionPanel::chosen() const {
    analysis::ReductionOptions options;
    options.model = analysis::curveModelNamed(curveModel->currentData().toString().toStdString());
    options.cvLimitPercent = cvLimit->value();
    return options;
}

void ReductionPanel::showReduction(const analysis::ReducedRead& reduced, const analysis::ReductionOptions& options) {
    // The setters below emit their change signals at once. Without the flag, a new model would go
    // out together with the old CV limit before setValue has run.
    showing_ = true;
    const QString model = options.model ? QString::fromStdString(analysis::curveModelName(*options.model)) : QString();
    // findData gives -1 for a name that is not in the list; max turns that into 0, the automatic
    // entry, instead of an empty selection.
    curveModel->setCurrentIndex(std::max(0, curveModel->findData(model)));
    cvLimit->setValue(options.cvLimitPercent);
    showing_ = false;
    const analysis::Reduction& r = reduced.reduction;
    QStringList parts;
    parts << (r.blank.mean ? tr("Blank %1 (n = %2)")
                                 .arg(QString::fromStdString(analysis::fixedText(*r.blank.mean)))
                                 .arg(r.blank.n)
                           : tr("No blank wells"));
    parts << curveChartDescription(r);
    summary->setText(parts.join(QStringLiteral("; ")));
    // setChart gives the new chart to the view but leaves the previous one to the caller, so it is
    // deleted here, after the view has let go of it. On the first call that is the empty chart the
    // view was created with.
    QChart* old = chart->chart();
    chart->setChart(makeCurveChart(r));
    delete old;
    chart->setAccessibleDescription(curveChartDescription(r));
    showGroups(r);
    setVisible(true);
}

void ReductionPanel::showGroups(const analysis::Reduction& reduction) {
    // Row i of the table must describe reduction.groups[i], since the type in column 1 is taken
    // from there and the other texts from the row.
    const auto rows = analysis::groupTableRows(reduction);
    groups->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) {
            QString text = QString::fromStdString(rows[i][j]);
            if (j == 1) text = wellTypeText(reduction.groups[i].type);
            // setItem deletes the item that was in the cell, so refilling the table leaks nothing.
            groups->setItem(static_cast<int>(i), static_cast<int>(j), cellItem(text));
        }
    groups->resizeColumnsToContents();
}

}  // namespace ui_qt
