#pragma once
// The print-out of a read, drawn with a QPainter in points: the title
// "Plate Reader", the date, the filters and the shaking, the plate as a
// grid with lines and its row and column headers, the heat map and its
// legend when asked for, and a footer with the program's version. The same
// page goes to paper and to PDF; all text is real text.
#include <QLinearGradient>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "core/printer.h"
#include "core/read_out.h"

class QPainter;

namespace ui_qt {

// The page's size at scale 1, in points.
QSizeF resultsPageSize(const ui::PrintOptions& options);

// Draws the page into `paper` (in points, painter already scaled to
// points), at options.scalingFactor or smaller where it would not fit.
void paintResultsPage(QPainter& painter, const core::ReadOut& read, const ui::PrintOptions& options,
                      const QRectF& paper);

// "Plate Reader 0.1"
QString programTitle();

// The text of well (row, column) as printed: its cell text, else its value.
QString wellText(const core::ReadOut& read, int row, int column);

// The heat map legend's two ends: the texts of the lowest and the highest
// value as their wells show them; empty when the read has no values.
struct LegendTexts {
    QString lowest;
    QString highest;
};
LegendTexts legendTexts(const core::ReadOut& read);

// The heat map's scale as a gradient from `left` (lowest) to `right` (highest).
QLinearGradient heatGradient(double left, double right);

}  // namespace ui_qt
