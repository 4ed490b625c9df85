/*
 * Builds the results window: a line of labels, the plate as a table of selectable cells, and the
 * save, copy and print buttons. The constructor makes all widgets and keeps pointers to them in
 * members, but gives the three labels and the wells no text and connects no action to the three
 * buttons. Geometry comes from the fonts in use, and colours from the palette.
 */
#include "qt/results_window.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/outlets.h"
#include "qt/qt_controls.h"
#include "qt/widget_helpers.h"

namespace ui_qt {

namespace {

QLabel* resultLabel(QWidget* parent, const char* objectName, const QString& accessibleName) {
    auto* label = named(new QLabel(parent), objectName, accessibleName);
    // Plain text keeps Qt from guessing at markup, so a value with "<" in it shows as it is.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Fills the widget's background with a colour of its palette.
void tint(QWidget* widget, QPalette::ColorRole role) {
    // Works on a copy of the palette, so only this widget changes. The role's colour is copied
    // into Window, because that is the role Qt fills a widget's background with.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, palette.color(role));
    widget->setPalette(palette);
    // Without this a child widget leaves its background unpainted, and the parent's colour would
    // show through.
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

}  // namespace

// Qt::Window makes this a window of its own even with a parent, which then only owns it and keeps
// it in front.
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
    // The table's own colour is what shows as lines: the margin of 1 draws the outer edge and the
    // spacing of 1 the lines between the tiles. The headers and cells must therefore fill their
    // own backgrounds.
    tint(table, QPalette::Mid);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);
    boxLayout->addWidget(table);

    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Room for a negative value with three decimals plus 16 pixels of air: if a character is 8
    // pixels wide, 6 * 8 + 16 = 64. The cells must use this same font for the measure to hold.
    const int cellWidth = QFontMetrics(mono).horizontalAdvance(QStringLiteral("-0.000")) + 16;
    const int cellHeight = QFontMetrics(mono).height() + 8;
    // Row 0 and column 0 of the grid belong to the headers, with an empty tile in the corner. A
    // well at r, c therefore sits at r + 1, c + 1: the first well is at 1, 1.
    grid->addWidget(header(QString(), table), 0, 0);
    for (int c = 0; c < core::kColumns; ++c) grid->addWidget(header(QString::number(c + 1), table), 0, c + 1);
    for (int r = 0; r < core::kRows; ++r) {
        // Letters count up from A, so r = 2 gives "C"; this works for up to 26 rows.
        auto* rowHeader = header(QString(QChar(u'A' + r)), table);
        rowHeader->setMinimumWidth(rowHeader->fontMetrics().horizontalAdvance(u'M') + 16);
        grid->addWidget(rowHeader, r + 1, 0);
        for (int c = 0; c < core::kColumns; ++c) {
            const std::string name = core::wellName(r, c);
            auto* cell = named(new QLabel(table), name.c_str(), QString::fromStdString(name));
            tint(cell, QPalette::Base);
            // Taken after tint(), so that the new background is kept. A label draws its text in
            // WindowText, which is meant for the Window colour; on the Base background the
            // matching colour is Text.
            QPalette text = cell->palette();
            text.setColor(QPalette::WindowText, text.color(QPalette::Text));
            cell->setPalette(text);
            cell->setTextFormat(Qt::PlainText);
            cell->setFont(mono);
            cell->setAlignment(Qt::AlignCenter);
            cell->setMinimumSize(cellWidth, cellHeight);
            cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
            cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            grid->addWidget(cell, r + 1, c + 1);
            // The grid layout places the cell and the table owns it; this array only points to it,
            // indexed from 0 without the header offset.
            wells[static_cast<size_t>(r)][static_cast<size_t>(c)] = cell;
        }
        // Only the well rows, and below the well columns, get a stretch factor, so extra space
        // goes to the cells in equal shares and the headers stay narrow.
        grid->setRowStretch(r + 1, 1);
    }
    for (int c = 0; c < core::kColumns; ++c) grid->setColumnStretch(c + 1, 1);

    auto* dataLayout = new QVBoxLayout(dataArray);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addLayout(labels);
    // The plate takes the extra height; the line of labels keeps its own.
    dataLayout->addWidget(arrayBox, 1);

    saveButton = new QPushButton(tr("&Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    copyButton = new QPushButton(tr("&Copy"), this);
    copyButton->setObjectName(QStringLiteral("copyButton"));
    printButton = new QPushButton(tr("&Print"), this);
    printButton->setObjectName(QStringLiteral("printButton"));
    // Runs once the labels are set, since the names are taken from them.
    for (QPushButton* b : {saveButton, copyButton, printButton}) {
        nameAfterLabel(b);
        b->setAutoDefault(false);
    }
    addShortcut(this, QKeySequence::Save, saveButton, tr("Save the result to a text file"));
    addShortcut(this, QKeySequence::Copy, copyButton, tr("Copy the result as tab-separated text"));
    addShortcut(this, QKeySequence::Print, printButton, tr("Print the result"));
    auto* closeKeys = new QShortcut(QKeySequence::Close, this);
    // Nothing here sets WA_DeleteOnClose, so closing only hides the window, and its widgets and
    // the pointers to them remain valid.
    connect(closeKeys, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(copyButton);
    buttons->addWidget(printButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dataArray, 1);
    layout->addLayout(buttons);

    // Two linked pairs make one chain: save, copy, print. Each pair starts where the one before
    // ended.
    setTabOrder(saveButton, copyButton);
    setTabOrder(copyButton, printButton);
    // Comes last because the hint is computed from the finished layouts. The window cannot be made
    // smaller than this, so the cells keep the room measured above.
    setMinimumSize(sizeHint());
}

}  // namespace ui_qt
