/*
 * Draws a layout into a table of wells and turns mouse and keyboard input into requests to paint.
 * The layout is not kept: showLayout() copies texts, colours and descriptions into cells made once
 * in the constructor. A press starts a drag, moves extend it well by well and a release ends it,
 * with dragging_ and lastPainted_ carrying the state between the events. Painted wells change
 * their look only when the receiver of paintRequested calls showLayout() again.
 */
#include "ui_qt/layouts/layout_grid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "analysis/plate_views.h"

namespace ui_qt {

QColor wellTypeColour(analysis::WellType type) {
    switch (type) {
    // An invalid colour stands for no colour; showLayout() tests for it and leaves such cells to
    // the theme.
    case analysis::WellType::Empty: return {};
    case analysis::WellType::Blank: return QColor(0xd9, 0xd9, 0xd9);
    case analysis::WellType::Sample: return QColor(0xc6, 0xdb, 0xef);
    case analysis::WellType::Standard: return QColor(0xfd, 0xd0, 0xa2);
    case analysis::WellType::Control: return QColor(0xc7, 0xe9, 0xc0);
    }
    return {};
}

QString wellTypeText(analysis::WellType type) {
    switch (type) {
    case analysis::WellType::Empty: return QCoreApplication::translate("LayoutGrid", "empty");
    case analysis::WellType::Blank: return QCoreApplication::translate("LayoutGrid", "blank");
    case analysis::WellType::Sample: return QCoreApplication::translate("LayoutGrid", "sample");
    case analysis::WellType::Standard: return QCoreApplication::translate("LayoutGrid", "standard");
    case analysis::WellType::Control: return QCoreApplication::translate("LayoutGrid", "control");
    }
    return {};
}

// The well must lie within the plate, as it indexes the wells directly. Group and concentration
// are added only when set, so a bare well reads "B3: empty".
QString wellRoleText(const analysis::Layout& layout, int well) {
    const analysis::WellRole& role = layout.wells[static_cast<size_t>(well)];
    QString text = QString::fromStdString(core::wellName(core::wellRow(well), core::wellColumn(well))) +
                   QStringLiteral(": ") + wellTypeText(role.type);
    if (!role.group.empty())
        text += QStringLiteral(", ") +
                QCoreApplication::translate("LayoutGrid", "group %1").arg(QString::fromStdString(role.group));
    if (role.concentration) {
        text += QStringLiteral(", ") + QString::fromStdString(analysis::shortText(*role.concentration));
        if (!layout.unit.empty()) text += u' ' + QString::fromStdString(layout.unit);
    }
    return text;
}

LayoutGrid::LayoutGrid(QWidget* parent) : QTableWidget(core::kRows, core::kColumns, parent) {
    QStringList rows, columns;
    for (int r = 0; r < core::kRows; ++r) rows << QString(QChar(u'A' + r));
    for (int c = 0; c < core::kColumns; ++c) columns << QString::number(c + 1);
    setVerticalHeaderLabels(rows);
    setHorizontalHeaderLabels(columns);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setMinimumSize(12 * 48, 8 * 30);
    // showLayout() uses the cells without checking for null, so each one has to exist before the
    // call below.
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            setItem(r, c, item);
        }
    showLayout({});
}

void LayoutGrid::showLayout(const analysis::Layout& layout) {
    for (int well = 0; well < core::kWells; ++well) {
        const analysis::WellRole& role = layout.wells[static_cast<size_t>(well)];
        QTableWidgetItem* cell = item(core::wellRow(well), core::wellColumn(well));
        QString text = QString::fromStdString(role.group);
        // A well without a group shows its type's first letter. In English a sample and a standard
        // both give "S", and the colour tells them apart.
        if (text.isEmpty() && role.type != analysis::WellType::Empty) text = wellTypeText(role.type).left(1).toUpper();
        cell->setText(text);
        const QColor colour = wellTypeColour(role.type);
        cell->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
        // The type colours are light, so the text is fixed to black on them; a dark theme's light
        // text would be hard to read. Empty cells go back to the theme's own text colour.
        if (colour.isValid()) cell->setForeground(QBrush(Qt::black));
        else cell->setForeground(QBrush());
        const QString description = wellRoleText(layout, well);
        cell->setToolTip(description);
        // An empty well shows no text, so its type's word is given to assistive technology
        // instead.
        cell->setData(Qt::AccessibleTextRole, text.isEmpty() ? wellTypeText(role.type) : text);
        cell->setData(Qt::AccessibleDescriptionRole, description);
    }
}

std::vector<int> LayoutGrid::chosenWells() const {
    std::vector<int> wells;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        wells.push_back(core::wellIndex(index.row(), index.column()));
    // The selection model promises no order, so the wells are sorted by index.
    std::sort(wells.begin(), wells.end());
    return wells;
}

int LayoutGrid::currentWell() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? core::wellIndex(index.row(), index.column()) : -1;
}

// The position is in viewport coordinates, as mouse events deliver it; a point outside the cells
// gives -1.
int LayoutGrid::wellAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    return index.isValid() ? core::wellIndex(index.row(), index.column()) : -1;
}

void LayoutGrid::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so that selection and current well follow the press before
    // painting is requested.
    QTableWidget::mousePressEvent(event);
    if (!painting_ || event->button() != Qt::LeftButton) return;
    const int well = wellAt(event->position().toPoint());
    if (well < 0) return;
    dragging_ = true;
    lastPainted_ = well;
    emit paintRequested({well});
}

void LayoutGrid::mouseMoveEvent(QMouseEvent* event) {
    QTableWidget::mouseMoveEvent(event);
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    const int well = wellAt(event->position().toPoint());
    // Many move events fall within one well, and this lets only the first through. Just the last
    // well is remembered: dragging B2, B3, B2 makes three requests.
    if (well < 0 || well == lastPainted_) return;
    lastPainted_ = well;
    emit paintRequested({well});
}

void LayoutGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    dragging_ = false;
    lastPainted_ = -1;
}

void LayoutGrid::keyPressEvent(QKeyEvent* event) {
    // Plain Space would otherwise reach the table's own selection handling. It is consumed even
    // when no well is chosen.
    if (painting_ && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        const auto wells = chosenWells();
        if (!wells.empty()) emit paintRequested(wells);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

}  // namespace ui_qt
