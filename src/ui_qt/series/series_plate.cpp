/*
 * Draws a plate of small curves and keeps its selection, keyboard position and screen reader texts
 * in step. The plate owns the shared range, the current well and the rules of selection; each
 * chart caches its own curve and passes clicks and keys back to the plate. The points belong to
 * the caller: after changing them it must call pointsChanged, which works out the range and marks
 * the curves stale, and each is rebuilt at its next paint. Selection changes go through
 * setSelectedWells, which also refreshes the descriptions and sends the signal.
 */
#include "ui_qt/series/series_plate.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <limits>

namespace ui_qt {

namespace {

constexpr int kInset = 3;   // pixels between a chart's edge and its curve

// Stands in when no points are set, so points_ is never null and the charts need no check. Being
// static, it keeps its address for every plate.
const WellPoints& noPoints() {
    static const WellPoints empty{};
    return empty;
}

// A small chart as a screen reader meets it: a chart, selectable, and
// selected or not.
class SmallChartAccessible : public QAccessibleWidget {
public:
    explicit SmallChartAccessible(SmallChart* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = static_cast<const SmallChart*>(widget())->isSelected();
        return s;
    }
};

QAccessibleInterface* smallChartAccessible(const QString& className, QObject* object) {
    // The class name check is what makes the cast below valid. Returning null leaves other objects
    // to other factories.
    if (className == QLatin1String(SmallChart::staticMetaObject.className()) && object && object->isWidgetType())
        return new SmallChartAccessible(static_cast<SmallChart*>(object));
    return nullptr;
}

}  // namespace

SmallChart::SmallChart(int well, SeriesPlate* plate) : QWidget(plate), well_(well), plate_(plate) {
    const QString name = QString::fromStdString(core::wellName(core::wellRow(well), core::wellColumn(well)));
    setObjectName(QStringLiteral("smallChart_") + name);
    setAccessibleName(name);
    // Tab skips a chart with click focus. The plate gives strong focus to the current well alone,
    // which makes the whole plate a single tab stop.
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SmallChart::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
    // This names the state that changed, not its new value. A screen reader then asks state(), so
    // selected_ must be set before the event goes out.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void SmallChart::invalidate() {
    // Only marks the curve, so several changes between two paints cost one rebuild.
    curveValid_ = false;
    update();
}

void SmallChart::resizeEvent(QResizeEvent*) { curveValid_ = false; }

// At most the first, lowest, highest and last point of every pixel column,
// in their order: the drawn line looks as the full one would.
void SmallChart::buildCurve() {
    curve_.clear();
    // Set before the early return, so that a well without points is not rebuilt at every paint.
    curveValid_ = true;
    const auto& points = plate_->points()[static_cast<size_t>(well_)];
    const QRectF range = plate_->range();
    if (points.empty() || !range.isValid()) return;
    const double left = kInset, top = kInset;
    // A chart 64 pixels wide gives 64 - 6 - 1 = 57, and the curve runs from x = 3 to x = 60. The
    // lower bound of 1 keeps the scale positive in a chart too small for its insets.
    const double w = std::max(1, width() - 2 * kInset - 1);
    const double h = std::max(1, height() - 2 * kInset - 1);
    const double sx = range.width() > 0 ? w / range.width() : 0;
    const double sy = range.height() > 0 ? h / range.height() : 0;
    const auto toPixel = [&](const series::Point& p) {
        const double x = range.width() > 0 ? left + (p.elapsedSeconds - range.left()) * sx : left + w / 2;
        // The range's top() is the smallest value, and screen y grows downwards, hence the
        // subtraction. With a height of 40, h is 33; over a range of 0 to 2, the value 0 lands at
        // y = 36, 0.5 at 27.75 and 2 at 3.
        const double y = range.height() > 0 ? top + h - (p.value - range.top()) * sy : top + h / 2;
        return QPointF(x, y);
    };
    // A width of 57 touches up to 58 pixel columns, at four points each: 4 * 57 + 4 = 232.
    curve_.reserve(static_cast<qsizetype>(std::min<size_t>(points.size(), static_cast<size_t>(4 * w + 4))));
    int column = std::numeric_limits<int>::min();
    QPointF first, low, high, last;
    // Writes out the finished column without repeating a point. Heights 20, 30, 10, 15 within one
    // column give all four points; 20, 30 gives just two, as the lowest is also the last and the
    // highest also the first. Comparing x stands for the order of arrival, which holds while the
    // points are in time order.
    const auto flush = [&] {
        if (column == std::numeric_limits<int>::min()) return;
        curve_ << first;
        // The lower and the higher in the order they came.
        if (low != first && low != last && high != first && high != last) {
            if (low.x() <= high.x()) curve_ << low << high;
            else curve_ << high << low;
        } else if (low != first && low != last) {
            curve_ << low;
        } else if (high != first && high != last) {
            curve_ << high;
        }
        if (last != first) curve_ << last;
    };
    for (const auto& p : points) {
        const QPointF at = toPixel(p);
        // Cutting off the fraction groups the points by pixel column: 12.0 and 12.9 both belong to
        // column 12.
        const int c = static_cast<int>(at.x());
        if (c != column) {
            flush();
            column = c;
            first = low = high = last = at;
            continue;
        }
        if (at.y() > low.y()) low = at;    // screen y grows downwards
        if (at.y() < high.y()) high = at;
        last = at;
    }
    // The loop writes a column only when the next one begins, so the last column is still pending
    // here.
    flush();
}

void SmallChart::paintEvent(QPaintEvent*) {
    if (!curveValid_) buildCurve();
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Base));
    painter.setPen(selected_ ? QPen(pal.color(QPalette::Highlight), 2) : QPen(pal.color(QPalette::Mid), 1));
    // A two-pixel pen is centred on its line, so the selected frame moves in by one pixel on each
    // side to stay within the widget.
    painter.drawRect(selected_ ? QRectF(rect()).adjusted(1, 1, -1, -1) : QRectF(rect()).adjusted(0, 0, -1, -1));
    // A polyline through one point draws nothing, so a lone point becomes a round dot.
    if (curve_.size() == 1) {
        painter.setPen(QPen(pal.color(QPalette::Text), 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoint(curve_.front());
    } else if (!curve_.isEmpty()) {
        painter.setPen(QPen(pal.color(QPalette::Text), 1));
        painter.drawPolyline(curve_);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void SmallChart::mousePressEvent(QMouseEvent* event) {
    // The base class ignores the other buttons, which lets the event go on to the parent.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    plate_->clicked(well_, event->modifiers() & Qt::ControlModifier);
}

void SmallChart::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            plate_->key(well_, event->key(), event->modifiers());
            return;
        case Qt::Key_A:
            // Ctrl is checked here and not in the plate's key(); a plain A goes on to the base
            // class.
            if (event->modifiers() & Qt::ControlModifier) {
                plate_->key(well_, event->key(), event->modifiers());
                return;
            }
            break;
        default: break;
    }
    QWidget::keyPressEvent(event);
}

void SmallChart::focusInEvent(QFocusEvent* event) {
    // Keeps the current well right when focus arrives by a route other than the plate's keys. The
    // chart already has the focus, so none is requested.
    plate_->makeCurrent(well_, false);
    QWidget::focusInEvent(event);
    update();
}

void SmallChart::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

SeriesPlate::SeriesPlate(QWidget* parent) : QWidget(parent), points_(&noPoints()) {
    // A static local runs its initializer once, so further plates do not install the factory
    // again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(smallChartAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName(QStringLiteral("seriesPlate"));
    setAccessibleName(tr("Plate of curves"));
    setAccessibleDescription(tr("Arrow keys move between wells, Space adds or removes a well, "
                                "Enter selects it alone"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    // Row 0 and column 0 of the grid hold the labels, so every chart sits one cell further on:
    // well B3, row 1 and column 2, goes to cell (2, 3).
    for (int c = 0; c < core::kColumns; ++c) {
        auto* label = new QLabel(QString::number(c + 1), this);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, 0, c + 1);
    }
    for (int r = 0; r < core::kRows; ++r) {
        auto* label = new QLabel(QString(QChar(u'A' + r)), this);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, r + 1, 0);
        for (int c = 0; c < core::kColumns; ++c) {
            const int well = core::wellIndex(r, c);
            charts_[static_cast<size_t>(well)] = new SmallChart(well, this);
            grid->addWidget(charts_[static_cast<size_t>(well)], r + 1, c + 1);
        }
    }
    // Must match the initial current_ of 0, since makeCurrent takes strong focus away from that
    // chart first.
    charts_[0]->setFocusPolicy(Qt::StrongFocus);
    for (int w = 0; w < core::kWells; ++w) describe(w);
}

void SeriesPlate::setPoints(const WellPoints* points) {
    points_ = points ? points : &noPoints();
    pointsChanged();
}

void SeriesPlate::setValueUnit(const QString& unit) {
    unit_ = unit;
    for (int w = 0; w < core::kWells; ++w) describe(w);
}

void SeriesPlate::pointsChanged() {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool any = false;
    for (const auto& well : *points_)
        for (const auto& p : well) {
            // The first point sets all four bounds. Starting from zero instead would pull 0 into
            // the range, so values of 0.4 to 1.2 would be drawn over 0 to 1.2.
            if (!any) {
                x0 = x1 = p.elapsedSeconds;
                y0 = y1 = p.value;
                any = true;
                continue;
            }
            x0 = std::min(x0, p.elapsedSeconds);
            x1 = std::max(x1, p.elapsedSeconds);
            y0 = std::min(y0, p.value);
            y1 = std::max(y1, p.value);
        }
    // A zero-size range is kept valid: a single time or one value.
    range_ = any ? QRectF(QPointF(x0, y0), QPointF(x1, y1)) : QRectF();
    if (any && !range_.isValid()) range_ = QRectF(x0, y0, std::max(x1 - x0, 0.0), std::max(y1 - y0, 0.0));
    for (int w = 0; w < core::kWells; ++w) {
        // One new point can widen the shared range and so move every curve, not only its own
        // well's.
        charts_[static_cast<size_t>(w)]->invalidate();
        describe(w);
    }
}

// The text combines points, unit and selection, so it has to be renewed whenever one of them
// changes. Four significant digits turn a last value of 0.81234 into 0.8123.
void SeriesPlate::describe(int well) {
    const auto& points = (*points_)[static_cast<size_t>(well)];
    auto* chart = charts_[static_cast<size_t>(well)];
    QString text = points.empty() ? tr("no points")
                                  : tr("%1 points, last %2 %3 at %4 s")
                                        .arg(points.size())
                                        .arg(points.back().value, 0, 'g', 4)
                                        .arg(unit_)
                                        .arg(points.back().elapsedSeconds, 0, 'g', 6);
    if (chart->isSelected()) text += tr(", selected");
    chart->setAccessibleDescription(text);
}

std::vector<int> SeriesPlate::selectedWells() const {
    std::vector<int> out;
    for (int w = 0; w < core::kWells; ++w)
        if (charts_[static_cast<size_t>(w)]->isSelected()) out.push_back(w);
    return out;
}

void SeriesPlate::setSelectedWells(const std::vector<int>& wells) {
    std::array<bool, core::kWells> wanted{};
    // Numbers outside the plate are ignored, and duplicates or a different order make no
    // difference.
    for (const int w : wells)
        if (w >= 0 && w < core::kWells) wanted[static_cast<size_t>(w)] = true;
    bool changed = false;
    for (int w = 0; w < core::kWells; ++w) {
        auto* chart = charts_[static_cast<size_t>(w)];
        if (chart->isSelected() == wanted[static_cast<size_t>(w)]) continue;
        chart->setSelected(wanted[static_cast<size_t>(w)]);
        describe(w);
        changed = true;
    }
    // Sent once, after all charts are updated, so a slot that calls selectedWells sees the final
    // state. Setting the same selection again sends nothing.
    if (changed) emit selectionChanged();
}

void SeriesPlate::makeCurrent(int well, bool focus) {
    if (well != current_) {
        charts_[static_cast<size_t>(current_)]->setFocusPolicy(Qt::ClickFocus);
        current_ = well;
        charts_[static_cast<size_t>(current_)]->setFocusPolicy(Qt::StrongFocus);
    }
    // Setting the focus leads back here through focusInEvent, with focus false and the well
    // already current, so the nested call changes nothing.
    if (focus) charts_[static_cast<size_t>(well)]->setFocus(Qt::OtherFocusReason);
}

void SeriesPlate::clicked(int well, bool toggle) {
    makeCurrent(well, true);
    if (!toggle) {
        setSelectedWells({well});
        return;
    }
    // Toggling edits a copy of the selection, so the charts, descriptions and signal still change
    // in one place.
    auto wells = selectedWells();
    const auto at = std::find(wells.begin(), wells.end(), well);
    if (at != wells.end()) wells.erase(at);
    else wells.push_back(well);
    setSelectedWells(wells);
}

// Arrows stop at the plate's edges: Right from H12 stays on H12. They move the focus without
// touching the selection, while Space, Enter, Escape and A change the selection and return before
// the move at the end.
void SeriesPlate::key(int well, int key, Qt::KeyboardModifiers modifiers) {
    int row = core::wellRow(well), column = core::wellColumn(well);
    switch (key) {
        case Qt::Key_Left: column = std::max(0, column - 1); break;
        case Qt::Key_Right: column = std::min(core::kColumns - 1, column + 1); break;
        case Qt::Key_Up: row = std::max(0, row - 1); break;
        case Qt::Key_Down: row = std::min(core::kRows - 1, row + 1); break;
        case Qt::Key_Home: row = column = 0; break;
        case Qt::Key_End: row = core::kRows - 1, column = core::kColumns - 1; break;
        case Qt::Key_Space: clicked(well, true); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: clicked(well, false); return;
        case Qt::Key_Escape: setSelectedWells({}); return;
        case Qt::Key_A: {
            std::vector<int> all(core::kWells);
            for (int w = 0; w < core::kWells; ++w) all[static_cast<size_t>(w)] = w;
            setSelectedWells(all);
            return;
        }
        default: return;
    }
    (void)modifiers;
    makeCurrent(core::wellIndex(row, column), true);
}

}  // namespace ui_qt
