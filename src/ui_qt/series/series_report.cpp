/*
 * Draws a series report on a paged device: the title, the detail lines, the chart if there is one,
 * then the parameter table. seriesReportPages returns a callable that does the drawing later, when
 * it is given a painter, a device and the paper's rectangle. The drawing steps share a running
 * position y that moves down the page; when the next row would not fit, the page gets its footer,
 * a new page starts and the column titles are repeated. cells and columnTitles supply texts in the
 * same column order, and tableLine places them by kShares.
 */
#include "ui_qt/series/series_report.h"

#include <QChartView>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "exports/read_fields.h"
#include "ui_qt/series/kinetic_table_model.h"
#include "ui_qt/printing/results_page.h"

namespace ui_qt {

namespace {

constexpr double kGap = 10;

// The painter draws in points: a font's size is given in the painter's units.
QFont font(int size, bool bold = false) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A pixel size counts in the painter's units; a point size would be scaled once more by the
    // device's resolution.
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

// Exists to give tr() a context in this file's free functions. The class name is that context, so
// a rename would detach the existing translations.
class SeriesReportTexts {
    Q_DECLARE_TR_FUNCTIONS(SeriesReportTexts)
};

// The parameter table's columns (the window's table's titles) and their
// shares of the width.
QStringList columnTitles() {
    QStringList out;
    // Name, type and points, in the order cells() gives them; columns 0 and 3 of the window's
    // table are left out.
    for (const int column : {1, 2, 4}) out << KineticTableModel::columnTitle(column);
    for (int i = 0; i < series::kParameterCount; ++i)
        out << KineticTableModel::columnTitle(KineticTableModel::kLeadingColumns + i);
    return out;
}
// One share per column. They add up to 11, so on paper 770 wide the first column gets 770 * 1.6 /
// 11 = 112 and the third 49. tableLine reads a share for each text without a bounds check, so a
// further column needs its share here.
constexpr double kShares[] = {1.6, 1.0, 0.7, 1.1, 1.0, 1.2, 1.1, 1.0, 1.1, 1.2};

QStringList cells(const series::ParameterRow& row) {
    QStringList out{QString::fromStdString(row.name), QString::fromStdString(row.type), QString::number(row.points)};
    // An absent value still takes up its cell, as a dash, so the values after it stay under their
    // titles. Four significant digits turn 0.0123456 into 0.01235.
    for (const auto& value : row.values) out << (value ? QString::number(*value, 'g', 4) : QStringLiteral("–"));
    return out;
}

// One line of the table at `y`, each cell in its column; the numbers right-aligned.
void tableLine(QPainter& painter, const QRectF& paper, double y, double height, const QStringList& texts) {
    double total = 0;
    for (const double s : kShares) total += s;
    double x = paper.left();
    for (int i = 0; i < texts.size(); ++i) {
        const double width = paper.width() * kShares[i] / total;
        const QRectF cell(x + 2, y, width - 4, height);
        painter.drawText(cell, (i < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::TextWordWrap,
                         texts[i]);
        x += width;
    }
}

}  // namespace

// The callable holds a reference to the report, not a copy, so the report must live until the
// pages are drawn. It returns false when the device gives no new page.
PagePainter seriesReportPages(const SeriesReport& report) {
    return [&report](QPainter& painter, QPagedPaintDevice& device, const QRectF& paper) {
        const QString footer = programTitle();
        const double footerHeight = 14;
        const QRectF body(paper.left(), paper.top(), paper.width(), paper.height() - footerHeight);
        int page = 1;
        const auto drawFooter = [&] {
            painter.setFont(font(7));
            painter.drawText(QRectF(paper.left(), paper.bottom() - footerHeight, paper.width(), footerHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, footer);
            painter.drawText(QRectF(paper.left(), paper.bottom() - footerHeight, paper.width(), footerHeight),
                             Qt::AlignRight | Qt::AlignVCenter, SeriesReportTexts::tr("Page %1").arg(page));
        };

        double y = body.top();
        painter.setFont(font(14, true));
        const QString title = report.title.isEmpty() ? SeriesReportTexts::tr("Series")
                                                     : SeriesReportTexts::tr("Series %1").arg(report.title);
        painter.drawText(QRectF(body.left(), y, body.width(), 22), Qt::AlignLeft | Qt::AlignVCenter, title);
        y += 24;
        painter.setFont(font(9));
        for (const QString& line : report.details) {
            painter.drawText(QRectF(body.left(), y, body.width(), 13), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += 13;
        }
        y += kGap;

        if (report.chart) {
            // The chart as shown, scaled to the page's width (vectors on a PDF).
            const QSizeF shown = report.chart->viewport()->size();
            // The full-width height is capped at 45% of the page to leave room for the table. With
            // a body of 770 by 500 and a view of 600 by 400, full width would need 513, so the
            // chart gets 225.
            const double height = std::min(body.height() * 0.45, body.width() * shown.height() / shown.width());
            const QRectF target(body.left(), y, body.width(), height);
            report.chart->render(&painter, target, report.chart->viewport()->rect(), Qt::KeepAspectRatio);
            y += height + kGap;
        }

        const double line = 12;
        // Moves y past the two-line titles and the rule, and leaves the plain font set, which the
        // text for an empty table relies on.
        const auto header = [&] {
            painter.setFont(font(8, true));
            tableLine(painter, body, y, 2 * line, columnTitles());
            y += 2 * line;
            painter.drawLine(QPointF(body.left(), y), QPointF(body.right(), y));
            painter.setFont(font(8));
        };
        painter.setFont(font(11, true));
        painter.drawText(QRectF(body.left(), y, body.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                         SeriesReportTexts::tr("Kinetic parameters"));
        y += 18;
        header();
        for (const auto& row : report.parameters.rows) {
            // The body ends above the footer's strip, so a row that fits here does not run into
            // it. The footer is drawn before newPage, while the painter is still on the old page
            // and the counter still holds that page's number.
            if (y + line > body.bottom()) {
                drawFooter();
                if (!device.newPage()) return false;
                ++page;
                y = body.top();
                header();
            }
            painter.setFont(font(8, row.kind == "group"));
            tableLine(painter, body, y, line, cells(row));
            y += line;
        }
        if (report.parameters.rows.empty()) {
            painter.drawText(QRectF(body.left(), y, body.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                             SeriesReportTexts::tr("No parameters: the series has no reads yet"));
        }
        drawFooter();
        return true;
    };
}

}  // namespace ui_qt
