/*
 * Serves the wells' maximum slopes to Qt views in two shapes: a list with one row per well, and a
 * plate grid coloured by slope. In both models setSlopes copies the results and the unit, then
 * emits dataChanged for the whole grid, and the views ask data() for texts, alignment and colours.
 * Both use slopeText for the wording of a slope or of the reason there is none. The plate model
 * also works out the range of the slopes found, which has to be ready before a view asks for
 * colours.
 */
#include "ui_qt/series/series_slope_models.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <algorithm>
#include <limits>

#include "series/viridis.h"

namespace ui_qt {

namespace {

QString wellText(int well) {
    return QString::fromStdString(core::wellName(core::wellRow(well), core::wellColumn(well)));
}

}  // namespace

QString slopeText(const series::SlopeResult& slope) {
    switch (slope.status) {
        case series::SlopeStatus::Ok: return QString::number(slope.slope, 'g', 6);
        // A free function has no tr() of its own, so the context is written out; it is the one
        // tr() uses inside SlopeTableModel.
        case series::SlopeStatus::NotEnoughPoints: return QCoreApplication::translate("ui_qt::SlopeTableModel", "not enough points");
        case series::SlopeStatus::WindowTooSmall: return QCoreApplication::translate("ui_qt::SlopeTableModel", "window too small");
    }
    return {};
}

void SlopeTableModel::setSlopes(const Slopes& slopes, const QString& unit) {
    slopes_ = slopes;
    // Compared before unit_ is overwritten. The unit is part of one column title, so the header is
    // announced as changed just when the unit differs. The number of rows is fixed, so dataChanged
    // is enough and views keep their selection, which a model reset would drop.
    const bool unitChanged = unit != unit_;
    unit_ = unit;
    emit dataChanged(index(0, 0), index(core::kWells - 1, ColumnCount - 1));
    if (unitChanged) emit headerDataChanged(Qt::Horizontal, SlopeColumn, SlopeColumn);
}

QVariant SlopeTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= core::kWells) return {};
    const auto& slope = slopes_[static_cast<size_t>(index.row())];
    // Sorting needs the numbers, not the displayed texts: as text, A10 would come before A2 and 10
    // before 9.
    if (role == SortRole) {
        const double none = std::numeric_limits<double>::infinity();
        switch (index.column()) {
            case WellColumn: return index.row();
            case SlopeColumn: return slope.ok() ? slope.slope : none;
            case FromColumn: return slope.ok() ? slope.fromSeconds : none;
            case ToColumn: return slope.ok() ? slope.toSeconds : none;
            case PointsColumn: return slope.points;
            default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole)
        return index.column() == WellColumn ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    switch (index.column()) {
        case WellColumn: return wellText(index.row());
        case SlopeColumn: return slopeText(slope);
        case FromColumn: return slope.ok() ? QString::number(slope.fromSeconds, 'g', 6) : QString();
        case ToColumn: return slope.ok() ? QString::number(slope.toSeconds, 'g', 6) : QString();
        case PointsColumn: return slope.points;
        default: return {};
    }
}

QVariant SlopeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    switch (section) {
        case WellColumn: return tr("Well");
        case SlopeColumn: return tr("Maximum slope (%1/s)").arg(unit_);
        case FromColumn: return tr("From (s)");
        case ToColumn: return tr("To (s)");
        case PointsColumn: return tr("Points");
        default: return {};
    }
}

void SlopePlateModel::setSlopes(const Slopes& slopes, const QString& unit) {
    slopes_ = slopes;
    unit_ = unit;
    bool any = false;
    for (const auto& s : slopes_) {
        if (!s.ok()) continue;
        // The first well with a slope replaces the range left by the previous call, and later ones
        // widen it. Slopes of 0.004, none, 0.002 and 0.005 end as 0.002 to 0.005.
        low_ = any ? std::min(low_, s.slope) : s.slope;
        high_ = any ? std::max(high_, s.slope) : s.slope;
        any = true;
    }
    if (!any) low_ = high_ = 0;
    emit dataChanged(index(0, 0), index(core::kRows - 1, core::kColumns - 1));
}

QVariant SlopePlateModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= core::kRows || index.column() >= core::kColumns) return {};
    const int well = core::wellIndex(index.row(), index.column());
    const auto& slope = slopes_[static_cast<size_t>(well)];
    switch (role) {
        // The cell has two significant digits, so 0.00234 reads 0.0023; the tooltip gives up to
        // six, with the unit.
        case Qt::DisplayRole: return slope.ok() ? QString::number(slope.slope, 'g', 2) : QStringLiteral("–");
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return wellText(well) + QStringLiteral(": ") + slopeText(slope) +
                   (slope.ok() ? QStringLiteral(" %1/s").arg(unit_) : QString());
        case Qt::TextAlignmentRole: return QVariant(Qt::AlignCenter);
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            // An empty answer leaves a well without a slope in the view's own colours.
            if (!slope.ok()) return {};
            // Place on the colour scale from 0 to 1: in a range of 0.002 to 0.005, a slope of
            // 0.003 lands at 0.33. With a single slope, or equal ones, the division would be by
            // zero, so the middle of the scale is used.
            const double t = high_ > low_ ? (slope.slope - low_) / (high_ - low_) : 0.5;
            const series::Rgb rgb = series::viridis(t);
            const QColor colour(rgb.red, rgb.green, rgb.blue);
            if (role == Qt::BackgroundRole) return QBrush(colour);
            // Dark text on the light end of the scale, light text on the dark end.
            return QBrush(colour.lightnessF() > 0.55 ? QColor(Qt::black) : QColor(Qt::white));
        }
        default: return {};
    }
}

QVariant SlopePlateModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are lettered from A, so section 0 is A and section 7 is H; columns are numbered from 1.
    if (orientation == Qt::Vertical) return QString(QChar(u'A' + section));
    return section + 1;
}

}  // namespace ui_qt
