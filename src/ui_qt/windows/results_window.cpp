/*
 * Builds the results window and keeps its grid of wells in step with the read it was last given. A
 * read enters through showReadOut, which stores a copy, reduces it with the current options,
 * renders every cell and then creates, updates or removes the reduction panel. That order matters,
 * because both the rendering and the panel use the stored reduction. Changes of view, heat map or
 * palette go straight to the rendering, while new reduction options go through the reduction
 * first. Writing a differing text into a single cell drops the read, after which the labels
 * themselves hold the only text.
 */
#include "ui_qt/windows/results_window.h"

#include "ui_qt/accessibility/accessibility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/outlets.h"
#include "exports/heat_scale.h"
#include "exports/read_fields.h"
#include "ui_qt/windows/qt_controls.h"
#include "ui_qt/layouts/reduction_panel.h"
#include "ui_qt/printing/results_page.h"
#include "ui_qt/windows/results_wells.h"
#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

namespace {

// Labels made here take plain text, so a note or filter name containing markup characters is shown
// literally, and the operator can select it for copying.
QLabel* resultLabel(QWidget* parent, const char* objectName, const QString& accessibleName) {
    auto* label = named(new QLabel(parent), objectName, accessibleName);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Fills the widget's background with a colour of its palette.
void tint(QWidget* widget, QPalette::ColorRole role) {
    // The wanted colour is copied into the Window role because that is the role an auto-filled
    // background is painted with. The colour is fixed at the time of the call.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, palette.color(role));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* header(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    tint(label, QPalette::Button);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(4, 2, 4, 2);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A well cell's own look: the palette's base and text colours.
void plainCell(QLabel* cell) {
    // Starts from the parent's palette rather than the cell's own, so that colours set earlier by
    // the heat map don't carry over. The parent's Window colour is the grid's line colour, hence
    // it is replaced here as well.
    QPalette palette = cell->parentWidget()->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    cell->setPalette(palette);
}

}  // namespace

// The scale from its lowest colour (left) to its highest (right).
class HeatLegendBar : public QWidget {
public:
    explicit HeatLegendBar(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("heatScale"));
        setMinimumSize(160, 14);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {160, 14}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // A one-pixel outline reaches one pixel past the rectangle at the right and bottom. With a
        // width of 160 the rectangle is 159 wide and its outline covers pixels 0 to 159, so
        // nothing is clipped.
        const QRect bar = rect().adjusted(0, 0, -1, -1);
        painter.fillRect(bar, heatGradient(bar.left(), bar.right()));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(bar);
    }
};

// A cell without a window reads as empty text, and writing to it below does nothing.
std::string WellCell::text() const { return window_ ? window_->cellText(row_, column_).toStdString() : std::string(); }

void WellCell::setText(const std::string& text) {
    if (window_) window_->writeCell(row_, column_, QString::fromStdString(text));
}

// Builds all widgets once; later methods only change their content, except for the reduction
// panel, which comes and goes. Qt::Window makes this a window of its own even when it has a
// parent.
ResultsWindow::ResultsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("measurement"));
    setWindowTitle(tr("Results"));

    dataArray = new QWidget(this);
    dataArray->setObjectName(QStringLiteral("DataArray"));
    dataArray->setAccessibleName(tr("Result"));

    date = resultLabel(dataArray, "Date", tr("Date"));
    measFilter = resultLabel(dataArray, "MeasFilter", tr("Filter"));
    refFilter = resultLabel(dataArray, "RefFilter", tr("Reference"));
    auto* labels = new QHBoxLayout;
    labels->addWidget(date);
    labels->addSpacing(24);
    labels->addWidget(measFilter);
    labels->addSpacing(24);
    labels->addWidget(refFilter);
    labels->addSpacing(24);
    note = resultLabel(dataArray, "readNote", tr("Note"));
    note->setTextFormat(Qt::PlainText);
    // Hidden until a read brings a note; showReadOut decides this anew for each read.
    note->setVisible(false);
    labels->addWidget(note, 1);
    labels->addStretch(1);

    arrayBox = new QFrame(dataArray);
    arrayBox->setObjectName(QStringLiteral("arrayBox"));
    arrayBox->setAccessibleName(tr("Plate"));
    BoxAdapter::applyBorder(arrayBox, ui::BorderType::Groove);
    auto* boxLayout = new QVBoxLayout(arrayBox);
    boxLayout->setContentsMargins(10, 10, 10, 10);

    // A table: tiles one pixel apart on the line colour.
    auto* table = new QWidget(arrayBox);
    table->setObjectName(QStringLiteral("wellTable"));
    tint(table, QPalette::Mid);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);
    boxLayout->addWidget(table);

    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Each cell is at least wide enough for a negative value with three decimals plus 16 pixels of
    // margin, measured in the fixed-width font the cells use.
    const int cellWidth = QFontMetrics(mono).horizontalAdvance(QStringLiteral("-0.000")) + 16;
    const int cellHeight = QFontMetrics(mono).height() + 8;
    grid->addWidget(header(QString(), table), 0, 0);
    // Grid row 0 and column 0 hold the headers, so a well sits one further in each direction: the
    // well at row 0, column 0 goes to grid position (1, 1), under the number 1 and beside the
    // letter A.
    for (int c = 0; c < core::kColumns; ++c) grid->addWidget(header(QString::number(c + 1), table), 0, c + 1);
    for (int r = 0; r < core::kRows; ++r) {
        auto* rowHeader = header(QString(QChar(u'A' + r)), table);
        rowHeader->setMinimumWidth(rowHeader->fontMetrics().horizontalAdvance(u'M') + 16);
        grid->addWidget(rowHeader, r + 1, 0);
        for (int c = 0; c < core::kColumns; ++c) {
            const std::string name = core::wellName(r, c);
            auto* cell = named(new QLabel(table), name.c_str(), QString::fromStdString(name));
            // Without auto-fill a label paints no background, and the colours set through the
            // palette by plainCell and applyHeatMap would not show.
            cell->setAutoFillBackground(true);
            plainCell(cell);
            cell->setTextFormat(Qt::PlainText);
            cell->setFont(mono);
            cell->setAlignment(Qt::AlignCenter);
            cell->setMinimumSize(cellWidth, cellHeight);
            cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
            cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            grid->addWidget(cell, r + 1, c + 1);
            // The array in the header is sized 8 by 12 with literal numbers, so core::kRows and
            // core::kColumns must not exceed those sizes.
            wells[static_cast<size_t>(r)][static_cast<size_t>(c)] = cell;
        }
        grid->setRowStretch(r + 1, 1);
    }
    // Equal stretch on the well columns, as on the well rows, shares out extra room evenly, while
    // the header row and column get no stretch.
    for (int c = 0; c < core::kColumns; ++c) grid->setColumnStretch(c + 1, 1);

    heatMap = new QCheckBox(tr("&Heat map"), dataArray);
    heatMap->setObjectName(QStringLiteral("heatMap"));
    heatMap->setAccessibleName(tr("Heat map"));
    heatMap->setToolTip(tr("Colour each well by its value, lowest dark, highest light"));
    heatLegend = new QWidget(dataArray);
    heatLegend->setObjectName(QStringLiteral("heatLegend"));
    heatLegend->setAccessibleName(tr("Heat map scale"));
    heatMinimum = resultLabel(heatLegend, "heatMinimum", tr("Lowest value"));
    heatMaximum = resultLabel(heatLegend, "heatMaximum", tr("Highest value"));
    legendBar_ = new HeatLegendBar(heatLegend);
    auto* legendLayout = new QHBoxLayout(heatLegend);
    legendLayout->setContentsMargins(0, 0, 0, 0);
    legendLayout->addWidget(heatMinimum);
    legendLayout->addWidget(legendBar_);
    legendLayout->addWidget(heatMaximum);
    heatLegend->setVisible(false);
    // The view of a read with a layout: in the grid and on the heat map.
    viewChoice = named(new QComboBox(dataArray), "reductionView", tr("Plate view"));
    // The item's data carries the enum value. view() and setView() go by that data and not by the
    // position, so the items can be reordered or translated freely.
    viewChoice->addItem(tr("Raw values"), static_cast<int>(analysis::PlateView::Raw));
    viewChoice->addItem(tr("Blank-corrected"), static_cast<int>(analysis::PlateView::BlankCorrected));
    viewChoice->addItem(tr("Concentration"), static_cast<int>(analysis::PlateView::Concentration));
    viewChoice->setToolTip(tr("Show the raw values, the values less the blank or the concentrations"));
    auto* viewLabel = new QLabel(tr("&View:"), dataArray);
    viewLabel->setBuddy(viewChoice);
    // The label is not a member: reduceShown finds it by this object name, so the two strings must
    // stay the same.
    viewLabel->setObjectName(QStringLiteral("reductionViewLabel"));
    viewChoice->setVisible(false);
    viewLabel->setVisible(false);
    // Connected after the items are added, so that filling the box does not trigger a rendering.
    connect(viewChoice, &QComboBox::currentIndexChanged, this, [this] { applyHeatMap(); });
    auto* heatRow = new QHBoxLayout;
    heatRow->addWidget(heatMap);
    heatRow->addSpacing(16);
    heatRow->addWidget(heatLegend);
    heatRow->addStretch(1);
    heatRow->addWidget(viewLabel);
    heatRow->addWidget(viewChoice);
    connect(heatMap, &QCheckBox::toggled, this, [this] { applyHeatMap(); });

    auto* dataLayout = new QVBoxLayout(dataArray);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addLayout(labels);
    dataLayout->addWidget(arrayBox, 1);
    dataLayout->addLayout(heatRow);

    saveButton = new QPushButton(tr("&Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    copyButton = new QPushButton(tr("&Copy"), this);
    copyButton->setObjectName(QStringLiteral("copyButton"));
    printButton = new QPushButton(tr("&Print"), this);
    printButton->setObjectName(QStringLiteral("printButton"));
    exportButton = new QPushButton(tr("&Export…"), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setToolTip(tr("Export the values as CSV or as a spreadsheet"));
    exportPdfButton = new QPushButton(tr("Export P&DF…"), this);
    exportPdfButton->setObjectName(QStringLiteral("exportPdfButton"));
    exportPdfButton->setToolTip(tr("Export the print-out as a PDF file"));
    for (QPushButton* b : {saveButton, copyButton, printButton, exportButton, exportPdfButton}) {
        nameAfterLabel(b);
        b->setAutoDefault(false);
    }
    addShortcut(this, QKeySequence::Save, saveButton, tr("Save the result to a text file"));
    addShortcut(this, QKeySequence::Copy, copyButton, tr("Copy the result as tab-separated text"));
    addShortcut(this, QKeySequence::Print, printButton, tr("Print the result"));
    auto* closeKeys = new QShortcut(QKeySequence::Close, this);
    connect(closeKeys, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(copyButton);
    buttons->addWidget(printButton);
    buttons->addSpacing(16);
    buttons->addWidget(exportButton);
    buttons->addWidget(exportPdfButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dataArray, 1);
    layout->addLayout(buttons);

    setTabOrder(heatMap, viewChoice);
    setTabOrder(viewChoice, saveButton);
    setTabOrder(saveButton, copyButton);
    setTabOrder(copyButton, printButton);
    setTabOrder(printButton, exportButton);
    setTabOrder(exportButton, exportPdfButton);
    // Taken while the panel does not exist and the legend, note and view choice are hidden. It is
    // the floor for keepRoom and the size showReduction goes back to, so it must come after the
    // layouts are complete.
    plainMinimum_ = sizeHint();
    setMinimumSize(plainMinimum_);
}

// Replaces the read shown. The reduction is renewed first because applyHeatMap and showReduction
// both depend on it. Every cell is announced, even one whose text happens to equal that of the
// previous read, since it now belongs to another read.
void ResultsWindow::showReadOut(const core::ReadOut& read) {
    read_ = read;
    note->setText(read.note.empty() ? QString() : tr("Note: %1").arg(QString::fromStdString(read.note)));
    note->setVisible(!read.note.empty());
    a11y::textChanged(note);
    reduceShown();
    applyHeatMap(true);
    showReduction(&read);
}

// Recomputes the reduction from the stored read and options; without a read, or when the reduction
// yields nothing, it is empty and the view choice is hidden. The choice itself is not reset, so
// the next read with a reduction appears in the view last chosen. Callers must render afterwards.
void ResultsWindow::reduceShown() {
    reduced_ = read_ ? analysis::reduceWithLayout(*read_, options_) : std::nullopt;
    viewChoice->setVisible(reduced_.has_value());
    if (QWidget* label = findChild<QLabel*>(QStringLiteral("reductionViewLabel"))) label->setVisible(reduced_.has_value());
}

// The pointer only tells whether there is a read; what the panel shows comes from the stored
// reduction, so reduceShown must have run before.
void ResultsWindow::showReduction(const core::ReadOut* read) {
    if (!read || !reduced_) {
        if (!reductionPanel) return;
        // Deleting the widget also takes it out of the layout. The pointer is cleared because
        // applyHeatMap and the next call here test it.
        delete reductionPanel;
        reductionPanel = nullptr;
        // Lowers the minimum again so that the operator can make the window smaller; its present
        // size is not changed.
        setMinimumSize(plainMinimum_);
        return;
    }
    // The panel is created for the first reduced read and reused for the following ones, so its
    // signal is connected once per panel.
    if (!reductionPanel) {
        reductionPanel = new ReductionPanel(this);
        connect(reductionPanel, &ReductionPanel::optionsChosen, this, [this](const analysis::ReductionOptions& o) {
            // Applied here first, then passed on. Only a choice made in the panel emits the
            // signal; a direct call of setReductionOptions does not, so options loaded from
            // settings are not reported back as the operator's choice.
            setReductionOptions(o);
            emit reductionOptionsChosen(o);
        });
        // Position 1 lies between the plate area at 0 and the row of buttons. Both the plate area
        // and the panel have stretch 1 and share extra height.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, reductionPanel, 1);
        // From the view on to the choices the read is reduced with.
        setTabOrder(viewChoice, reductionPanel->curveModel);
        setTabOrder(reductionPanel->curveModel, reductionPanel->cvLimit);
        // A child added to a window that is already on screen stays hidden until it is shown
        // explicitly.
        reductionPanel->setVisible(true);
    }
    reductionPanel->showReduction(*reduced_, options_);
    keepRoom();
}

void ResultsWindow::keepRoom() {
    // The grid keeps its room: the window grows to take the panel and the
    // cells whose text takes two lines.
    layout()->activate();
    // Takes the larger width and the larger height separately: a plain minimum of 700 × 400 and a
    // layout minimum of 650 × 600 give 700 × 600. It comes before the height is worked out because
    // raising the minimum can widen the window.
    setMinimumSize(plainMinimum_.expandedTo(layout()->totalMinimumSize()));
    // Wrapped cell texts make the height depend on the width, so the height is asked for at the
    // width the window has now.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
    // Only grows the window; a height the operator has enlarged stays.
    if (height() < needed) resize(width(), needed);
}

void ResultsWindow::setReductionOptions(const analysis::ReductionOptions& options) {
    // Equal options end here, without a new reduction or rendering. The test names its fields one
    // by one, so a field added to the options must be added here or a change to it alone is
    // ignored.
    if (options.model == options_.model && options.cvLimitPercent == options_.cvLimitPercent) return;
    options_ = options;
    // Without a reduction on show the options are just kept for the next read.
    if (!reduced_) return;
    reduceShown();
    applyHeatMap();
    showReduction(read_ ? &*read_ : nullptr);
}

// Raw whenever there is no reduction, whatever the hidden box still has selected.
analysis::PlateView ResultsWindow::view() const {
    return reduced_ ? static_cast<analysis::PlateView>(viewChoice->currentData().toInt()) : analysis::PlateView::Raw;
}

// Rendering follows from the box's change signal, so choosing the view already selected does
// nothing.
void ResultsWindow::setView(analysis::PlateView view) {
    viewChoice->setCurrentIndex(viewChoice->findData(static_cast<int>(view)));
}

// While a read is held this is the read's own text, not what the grid displays: in the
// concentration view the label may show a concentration and this still returns the raw text.
QString ResultsWindow::cellText(int row, int column) const {
    if (read_) return QString::fromStdString(read_->well(row, column).text);
    return wells[static_cast<size_t>(row)][static_cast<size_t>(column)]->text();
}

// If the read has "0.512" for a well, writing "0.512" returns at once, even when the view displays
// something else there. Writing "0.600" sets the label and drops the whole read, because the grid
// no longer matches it.
void ResultsWindow::writeCell(int row, int column, const QString& text) {
    // The read's own text: the cell goes on showing it as the view has it.
    if (read_ && text.toStdString() == read_->well(row, column).text) return;
    wells[static_cast<size_t>(row)][static_cast<size_t>(column)]->setText(text);
    if (read_) forgetReadOut();
}

void ResultsWindow::forgetReadOut() {
    // Cleared before the calls below, which look at the stored read to decide what to show.
    read_.reset();
    reduceShown();
    for (auto& row : wells)
        for (QLabel* cell : row) {
            // Tool tips and descriptions are emptied here because applyHeatMap, when there is no
            // read, resets only the colours and the legend. The cell texts stay as they are.
            cell->setToolTip({});
            cell->setAccessibleDescription({});
        }
    applyHeatMap();
    showReduction(nullptr);
}

bool ResultsWindow::heatMapOn() const { return heatMap->isChecked(); }

// The check box is the only store of this state. Its toggled signal does the rendering, and only
// if the state really changes.
void ResultsWindow::setHeatMap(bool on) { heatMap->setChecked(on); }

// plateLook works out text, colours, tool tip and description for every well, and this method
// copies them to the labels. Without a read it only takes away colours and legend.
void ResultsWindow::applyHeatMap(bool announceAll) {
    if (!read_) {
        heatLegend->setVisible(false);
        // Remembers whether any cell has a colour of its own, which spares setting all the
        // palettes again on a plain grid.
        if (coloured_)
            for (auto& row : wells)
                for (QLabel* cell : row) plainCell(cell);
        coloured_ = false;
        return;
    }
    const PlateLook look = plateLook(*read_, reduced_ ? &*reduced_ : nullptr, view(), heatMap->isChecked());
    if (look.legend) {
        heatMinimum->setText(look.legend->lowest);
        heatMaximum->setText(look.legend->highest);
    }
    heatLegend->setVisible(look.legend.has_value());
    coloured_ = false;
    for (int w = 0; w < core::kWells; ++w) {
        const WellLook& well = look.wells[static_cast<size_t>(w)];
        QLabel* cell = wells[static_cast<size_t>(core::wellRow(w))][static_cast<size_t>(core::wellColumn(w))];
        // Long texts ("< lowest standard") take two lines rather than widen the column.
        cell->setWordWrap(well.text.contains(u' ') && !well.text.startsWith(u' '));
        // Must be worked out before the new text and description are set, or the comparison would
        // find no difference.
        const bool changed = cell->text() != well.text || cell->accessibleDescription() != well.description;
        cell->setText(well.text);
        cell->setToolTip(well.toolTip);
        cell->setAccessibleDescription(well.description);
        // An invalid colour stands for a well without one. Such a cell is set back explicitly, as
        // it may still be coloured from the previous rendering.
        if (well.background.isValid()) {
            QPalette palette = cell->palette();
            palette.setColor(QPalette::Window, well.background);
            palette.setColor(QPalette::WindowText, well.foreground.isValid() ? well.foreground : QColor(Qt::black));
            cell->setPalette(palette);
            coloured_ = true;
        } else {
            plainCell(cell);
        }
        if (changed || announceAll) a11y::textChanged(cell);
    }
    // Wrapped texts can make the rows taller, so the room is checked again after all cells are
    // set.
    if (reductionPanel) keepRoom();
}

void ResultsWindow::changeEvent(QEvent* event) {
    // A new desktop palette (light or dark): the plain cells follow it.
    if (event->type() == QEvent::PaletteChange) {
        // With a read, a full rendering puts back both plain and coloured wells. Without one no
        // cell has a colour to keep, so the plain look is enough.
        if (read_)
            applyHeatMap();
        else
            for (auto& row : wells)
                for (QLabel* cell : row) plainCell(cell);
    }
    QWidget::changeEvent(event);
}

}  // namespace ui_qt
