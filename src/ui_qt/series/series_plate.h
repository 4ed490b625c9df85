#pragma once
// The plate of small charts: 8 × 12 curves of value over time, drawn cheaply
// (each chart keeps at most four points per pixel column of its curve). All
// charts share one time and one value range, so the curves compare.
//
// Mouse: a click selects that well alone, Ctrl+click adds or removes it.
// Keyboard: the arrows move between the wells, Space adds or removes the
// well, Enter selects it alone, Ctrl+A selects every well, Escape none. Tab
// enters the plate at the current well and leaves it from there.
#include <QPolygonF>
#include <QRectF>
#include <QWidget>
#include <array>
#include <vector>

#include "core/plate.h"
#include "series/series.h"

namespace ui_qt {

using WellPoints = std::array<std::vector<series::Point>, core::kWells>;

class SeriesPlate;

class SmallChart : public QWidget {
    Q_OBJECT
public:
    SmallChart(int well, SeriesPlate* plate);
    int well() const { return well_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // The points or the shared range changed: the curve is drawn anew.
    void invalidate();

    QSize sizeHint() const override { return {64, 40}; }
    QSize minimumSizeHint() const override { return {24, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void buildCurve();

    int well_;
    SeriesPlate* plate_;
    bool selected_ = false;
    bool curveValid_ = false;
    QPolygonF curve_;
};

class SeriesPlate : public QWidget {
    Q_OBJECT
public:
    explicit SeriesPlate(QWidget* parent = nullptr);

    // The points each chart draws; `points` outlives the plate.
    void setPoints(const WellPoints* points);
    // The points changed (appended or replaced): ranges and curves anew.
    void pointsChanged();
    void setValueUnit(const QString& unit);

    const WellPoints& points() const { return *points_; }
    QRectF range() const { return range_; }   // x: seconds, y: value

    SmallChart* chart(int well) const { return charts_[static_cast<size_t>(well)]; }
    std::vector<int> selectedWells() const;
    void setSelectedWells(const std::vector<int>& wells);
    int currentWell() const { return current_; }

signals:
    void selectionChanged();

private:
    friend class SmallChart;
    void clicked(int well, bool toggle);
    void key(int well, int key, Qt::KeyboardModifiers modifiers);
    void makeCurrent(int well, bool focus);
    void describe(int well);

    const WellPoints* points_ = nullptr;
    std::array<SmallChart*, core::kWells> charts_{};
    QRectF range_;
    QString unit_ = QStringLiteral("OD");
    int current_ = 0;
};

}  // namespace ui_qt
