/*
 * Draws the reduction of a read on one page: the title, the chart with the curve's parameters to
 * its right, and the group table below. paintReductionPage works the reduction out from the read
 * anew, with the options it is given, and places everything relative to the paper's top left
 * corner. The chart is rendered through a temporary graphics scene, and both tables go through
 * paintTable.
 */
#include "ui_qt/printing/reduction_page.h"

#include <QChart>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGraphicsScene>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "analysis/plate_views.h"
#include "ui_qt/layouts/curve_chart.h"

namespace ui_qt {

namespace {

constexpr double kLine = 15;
constexpr int kTextSize = 9;

// The painter is scaled to points, so a pixel size of 9 means 9 points on paper; setPointSize
// would be converted by the device's resolution as well.
QFont font(int size, bool bold = false) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

// A table of text rows, the first bold, columns as wide as their widest text.
double paintTable(QPainter& painter, const analysis::TextRow& header, const std::vector<analysis::TextRow>& rows,
                  QPointF origin, double width) {
    // The header decides the number of columns: further cells in a row are neither measured nor
    // drawn, and a shorter row leaves its last columns empty.
    std::vector<double> widths(header.size(), 0);
    const QFont bold = font(kTextSize, true), plain = font(kTextSize);
    auto measure = [&](const analysis::TextRow& row, const QFont& f) {
        const QFontMetricsF metrics(f);
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], metrics.horizontalAdvance(QString::fromStdString(row[i])) + 10);
    };
    measure(header, bold);
    for (const auto& row : rows) measure(row, plain);
    double y = origin.y();
    auto line = [&](const analysis::TextRow& row, const QFont& f) {
        painter.setFont(f);
        double x = origin.x();
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            // Columns that start beyond the table's width are dropped and the one crossing the
            // edge is cut. With widths 60, 80 and 70 in 180 points they start at 0, 60 and 140;
            // the third gets 40 points and a fourth, at 210, is left out.
            if (x >= origin.x() + width) break;
            const double w = std::min(widths[i], origin.x() + width - x);
            painter.drawText(QRectF(x, y, w, kLine), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(row[i]));
            x += widths[i];
        }
        y += kLine;
    };
    line(header, bold);
    painter.setPen(QPen(QColor(120, 120, 120), 0.5));
    painter.drawLine(QPointF(origin.x(), y), QPointF(origin.x() + width, y));
    painter.setPen(Qt::black);
    for (const auto& row : rows) line(row, plain);
    // The height used, header included: four rows under the header give 5 × 15 = 75 points.
    return y - origin.y();
}

}  // namespace

bool hasReductionPage(const core::ReadOut& read) { return analysis::layoutOf(read).has_value(); }

void paintReductionPage(QPainter& painter, const core::ReadOut& read, const QRectF& paper,
                        const analysis::ReductionOptions& options) {
    const auto reduced = analysis::reduceWithLayout(read, options);
    // Returns before painter.save(), so save and restore stay paired when there is no reduction to
    // draw.
    if (!reduced) return;
    const analysis::Reduction& r = reduced->reduction;
    painter.save();
    painter.translate(paper.topLeft());
    painter.setPen(Qt::black);
    painter.setFont(font(16, true));
    painter.drawText(QRectF(0, 0, paper.width(), 26), Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("ReductionPage", "Standard curve and groups"));
    double y = 30;

    // The chart on the left half, the curve's parameters beside it.
    const double chartWidth = paper.width() * 0.55;
    // The smaller limit wins. On A4 portrait, about 510 by 757 points, the width decides: 280 ×
    // 0.75 = 210. In landscape the height does: 510 × 0.58 = 296 is less than 416 × 0.75 = 312.
    const double chartHeight = std::min(paper.height() * 0.58, chartWidth * 0.75);
    {
        // addItem gives the chart to the scene, which deletes it at the end of this block.
        QGraphicsScene scene;
        QChart* chart = makeCurveChart(r);
        scene.addItem(chart);
        chart->setMargins(QMargins(2, 2, 2, 2));
        chart->setGeometry(QRectF(0, 0, chartWidth, chartHeight));
        scene.setSceneRect(QRectF(0, 0, chartWidth, chartHeight));
        // Source and target are the same size, so the chart is placed at y without being
        // stretched.
        scene.render(&painter, QRectF(0, y, chartWidth, chartHeight), scene.sceneRect());
    }
    painter.setPen(Qt::black);
    paintTable(painter, analysis::curveTableHeader(), analysis::curveTableRows(r), QPointF(chartWidth + 16, y),
               paper.width() - chartWidth - 16);
    // The group table starts 12 points below the chart and has the paper's full width.
    y += chartHeight + 12;
    paintTable(painter, analysis::groupTableHeader(), analysis::groupTableRows(r), QPointF(0, y), paper.width());
    painter.restore();
}

}  // namespace ui_qt
