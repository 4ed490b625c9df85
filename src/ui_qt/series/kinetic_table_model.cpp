/*
 * Feeds a finished parameter table to Qt's item views, one model row per table row. setTable takes
 * the table over, and the counts, cells and headers are then answered from it until the next call.
 * Columns 0 to 4 describe the well or group; each later column shows the parameter value at index
 * column minus five, so columnTitle must keep the same order as those values.
 */
#include "ui_qt/series/kinetic_table_model.h"

#include <QLocale>

namespace ui_qt {

void KineticTableModel::setTable(series::ParameterTable table) {
    // With the row count unchanged, dataChanged is enough and a view keeps its selection and
    // scroll position; a different count needs a full reset.
    if (table.rows.size() == table_.rows.size()) {
        table_ = std::move(table);
        // An empty table has no first or last cell to name.
        if (!table_.rows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int KineticTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int KineticTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kLeadingColumns + series::kParameterCount;
}

QVariant KineticTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const series::ParameterRow& row = table_.rows[static_cast<size_t>(index.row())];
    const int column = index.column();
    // Right alignment starts at column 4, the points; the text columns before it keep the view's
    // default.
    if (role == Qt::TextAlignmentRole)
        return column >= kLeadingColumns - 1 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    switch (column) {
        case 0: return row.kind == "group" ? tr("Group") : tr("Well");
        case 1: return QString::fromStdString(row.name);
        case 2: return QString::fromStdString(row.type);
        case 3: return QString::fromStdString(row.wells);
        case 4: return row.points;
        default: break;
    }
    // Column 5 reads values[0], column 6 values[1]. A missing value leaves the cell blank but is
    // put into words for a screen reader.
    const auto& value = row.values[static_cast<size_t>(column - kLeadingColumns)];
    if (value) return QLocale().toString(*value, 'g', 4);
    return role == Qt::AccessibleTextRole ? tr("not given") : QString();
}

QVariant KineticTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return columnTitle(section);
}

QString KineticTableModel::columnTitle(int column) {
    switch (column) {
        case 0: return tr("Kind");
        case 1: return tr("Name");
        case 2: return tr("Type");
        case 3: return tr("Wells");
        case 4: return tr("Points");
        case 5: return tr("Max slope (mOD/min)");
        case 6: return tr("Lag time (min)");
        case 7: return tr("Max specific growth rate (1/h)");
        case 8: return tr("Doubling time (min)");
        case 9: return tr("Max value");
        case 10: return tr("Time to half max (min)");
        case 11: return tr("Area under curve (value × min)");
        default: return QString();
    }
}

}  // namespace ui_qt
