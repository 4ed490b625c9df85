#pragma once
// The kinetic parameters of a series (a row per well and per group) for the
// series window's parameter table; the table itself comes from the analysis.
#include <QAbstractTableModel>

#include "series/parameter_table.h"

namespace ui_qt {

class KineticTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Kind, name, type, wells, points, then the parameters in their order.
    static constexpr int kLeadingColumns = 5;
    explicit KineticTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setTable(series::ParameterTable table);
    const series::ParameterTable& table() const { return table_; }
    // The title of a column as the table shows it.
    static QString columnTitle(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    series::ParameterTable table_;
};

}  // namespace ui_qt
