#pragma once
// The per-well maximum slopes for the series window: as a list (one row per
// well) and as a plate coloured on the viridis scale (the heat map).
#include <QAbstractTableModel>
#include <array>

#include "core/plate.h"
#include "series/slope.h"

namespace ui_qt {

using Slopes = std::array<series::SlopeResult, core::kWells>;

// The text of a slope cell: six significant digits, or "not enough points".
QString slopeText(const series::SlopeResult& slope);

class SlopeTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Qt::UserRole: the number to sort by (the well's place in the well
    // order, the slope, the times); wells without a slope sort after all.
    static constexpr int SortRole = Qt::UserRole;
    enum Column { WellColumn, SlopeColumn, FromColumn, ToColumn, PointsColumn, ColumnCount };
    explicit SlopeTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setSlopes(const Slopes& slopes, const QString& unit);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : core::kWells; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Slopes slopes_{};
    QString unit_ = QStringLiteral("OD");
};

class SlopePlateModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SlopePlateModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setSlopes(const Slopes& slopes, const QString& unit);
    // The range the colours span: the lowest and the highest slope found.
    double lowest() const { return low_; }
    double highest() const { return high_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : core::kRows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : core::kColumns; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Slopes slopes_{};
    QString unit_ = QStringLiteral("OD");
    double low_ = 0, high_ = 0;
};

}  // namespace ui_qt
