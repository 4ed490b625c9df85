/*
 * Lays a read out on a single page at a natural size in points and shrinks the whole when the
 * paper is smaller. paintResultsPage moves a running y down the page, from the title and the
 * information lines to the grid and the legend, and then sets the footer at the paper's lower
 * edge. resultsPageSize adds up the same heights beforehand to find the scale, so a change to the
 * vertical layout has to be made in both. Well texts and the legend's ends share wellText, so they
 * read the same.
 */
#include "ui_qt/printing/results_page.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "exports/heat_scale.h"
#include "exports/read_fields.h"
#include "qtcore/core_texts.h"

#ifndef PLATEREADER_VERSION
// Lets the code compile when the build defines no version; programTitle then leaves the number out
// unless the application has set one.
#define PLATEREADER_VERSION ""
#endif

namespace ui_qt {

namespace {

// Sizes in points at scale 1, shared by the page size and the drawing. A plate of 8 rows and 12
// columns gives a grid 26 + 12 × 54 = 674 wide and 9 × 22 = 198 high.
constexpr double kRowHeaderWidth = 26;
constexpr double kCellWidth = 54;
constexpr double kLineHeight = 22;
constexpr double kTitleHeight = 30;
constexpr double kInfoHeight = 18;
constexpr double kGap = 12;
constexpr double kLegendHeight = 34;
constexpr double kFooterHeight = 16;
constexpr int kTextSize = 11;

double gridWidth() { return kRowHeaderWidth + core::kColumns * kCellWidth; }
// The added line is the row of column numbers.
double gridHeight() { return (core::kRows + 1) * kLineHeight; }

// Trimming makes a text of nothing but spaces count as empty, so that the fallbacks in dateText
// and wellText apply to it too.
QString qt(const std::string& text) { return QString::fromStdString(text).trimmed(); }
QColor colour(exports::Rgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

// The painter draws in points: a font's size is given in the painter's units.
QFont font(QFontDatabase::SystemFont kind, int size, bool bold = false) {
    QFont f = QFontDatabase::systemFont(kind);
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

// A read without a date label is headed by its name from exports::readName, so the line is not
// left blank.
QString dateText(const core::ReadOut& read) {
    const QString label = qt(read.dateLabel);
    return label.isEmpty() ? QString::fromStdString(exports::readName(read)) : label;
}

// The label as the core wrote it ("Filter: 405nm"), in the language shown.
QString filterText(const std::string& label, const char* pattern, const std::string& filter) {
    // A stored label wins over the filter's own text. Without either the result is empty, and
    // paintResultsPage then skips the entry.
    if (!label.empty()) return qtcore::coreText(label);
    if (filter.empty()) return {};
    return QCoreApplication::translate("PlateReader", pattern).arg(QString::fromStdString(filter));
}

// The order matters: header fills first, then texts and heat colours, and the lines last, since
// the coloured boxes would otherwise cover them.
void paintGrid(QPainter& painter, const core::ReadOut& read, const std::optional<exports::HeatScale>& heat,
               QPointF origin) {
    const QFont header = font(QFontDatabase::GeneralFont, kTextSize, true);
    const QFont value = font(QFontDatabase::FixedFont, kTextSize);
    const auto cell = [&](int column, int line) {
        return QRectF(origin.x() + kRowHeaderWidth + column * kCellWidth, origin.y() + line * kLineHeight, kCellWidth,
                      kLineHeight);
    };
    const QColor headerFill(235, 235, 235);

    painter.setPen(Qt::NoPen);
    painter.setBrush(headerFill);
    painter.drawRect(QRectF(origin, QSizeF(gridWidth(), kLineHeight)));
    painter.drawRect(QRectF(origin, QSizeF(kRowHeaderWidth, gridHeight())));

    painter.setPen(Qt::black);
    painter.setFont(header);
    for (int c = 0; c < core::kColumns; ++c) painter.drawText(cell(c, 0), Qt::AlignCenter, QString::number(c + 1));
    for (int r = 0; r < core::kRows; ++r)
        painter.drawText(QRectF(origin.x(), origin.y() + (r + 1) * kLineHeight, kRowHeaderWidth, kLineHeight),
                         Qt::AlignCenter, QString(QChar(u'A' + r)));

    painter.setFont(value);
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) {
            const QRectF box = cell(c, r + 1);
            const auto& v = read.well(r, c).value;
            // Set afresh for each well, so a light text colour chosen for a dark box does not
            // carry over to the next one.
            QColor text = Qt::black;
            // A well without a value gets no fill and keeps black text, even when the heat map is
            // on.
            if (heat && v) {
                painter.fillRect(box, colour(heat->colour(*v)));
                text = colour(heat->textColour(*v));
            }
            painter.setPen(text);
            painter.drawText(box, Qt::AlignCenter, wellText(read, r, c));
        }

    // Lines: thin inside, a firmer frame around.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(120, 120, 120), 0.5));
    // Starts below the header line and stops at the top of the last row; the outer edges are left
    // to the frame.
    for (int line = 1; line <= core::kRows; ++line)
        painter.drawLine(QPointF(origin.x(), origin.y() + line * kLineHeight),
                         QPointF(origin.x() + gridWidth(), origin.y() + line * kLineHeight));
    // Column 0 is included, as its left edge divides the row letters from the wells.
    for (int c = 0; c < core::kColumns; ++c) {
        const double x = origin.x() + kRowHeaderWidth + c * kCellWidth;
        painter.drawLine(QPointF(x, origin.y()), QPointF(x, origin.y() + gridHeight()));
    }
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawRect(QRectF(origin, QSizeF(gridWidth(), gridHeight())));
}

void paintLegend(QPainter& painter, const core::ReadOut& read, QPointF origin) {
    const QFont text = font(QFontDatabase::GeneralFont, kTextSize - 1);
    // The font has to be set before fontMetrics() is asked, because the text's width decides where
    // the bar begins.
    painter.setFont(text);
    const double bar = 240;
    const LegendTexts ends = legendTexts(read);
    const QString& low = ends.lowest;
    const QString& high = ends.highest;
    // The lowest value's text pushes the bar to the right, with 4 points between them. A text 30
    // points wide gets a box of 34, the bar runs from 38 to 278, and the highest value starts at
    // 282.
    const double lowWidth = painter.fontMetrics().horizontalAdvance(low) + 8;
    // The gradient uses the painter's coordinates, not the bar's, so its ends must be the same x
    // values as barRect's.
    const QLinearGradient gradient = heatGradient(origin.x() + lowWidth, origin.x() + lowWidth + bar);
    const QRectF barRect(origin.x() + lowWidth, origin.y() + 4, bar, 12);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(origin.x(), origin.y(), lowWidth - 4, 20), Qt::AlignRight | Qt::AlignVCenter, low);
    painter.fillRect(barRect, gradient);
    painter.setPen(QPen(Qt::black, 0.5));
    painter.drawRect(barRect);
    painter.drawText(QRectF(barRect.right() + 4, origin.y(), 120, 20), Qt::AlignLeft | Qt::AlignVCenter, high);
}

}  // namespace

// The version set on the application comes first, then the one compiled in; with neither, the name
// stands alone without a trailing space.
QString programTitle() {
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) version = QStringLiteral(PLATEREADER_VERSION);
    const QString name = QCoreApplication::translate("PlateReader", "Plate Reader");
    return version.isEmpty() ? name : name + u' ' + version;
}

// The cell text wins even when a value exists too. A well with neither text nor value gives an
// empty string.
QString wellText(const core::ReadOut& read, int row, int column) {
    const core::WellReading& well = read.well(row, column);
    const QString text = qt(well.text);
    if (!text.isEmpty() || !well.value) return text;
    return QString::fromStdString(exports::numberText(*well.value));
}

// Keeps the positions of the extremes rather than their values, so that the legend can show them
// exactly as wellText prints those wells.
LegendTexts legendTexts(const core::ReadOut& read) {
    int low = -1;
    int high = -1;
    for (int i = 0; i < core::kWells; ++i) {
        const auto& v = read.wells[static_cast<size_t>(i)].value;
        // Infinite values and NaN are left out. A NaN taken as the first extreme would stay, since
        // every comparison with it is false.
        if (!v || !std::isfinite(*v)) continue;
        // The strict comparison keeps the first of equal values: 0.2, 0.1, 0.1 gives index 1 as
        // the lowest.
        if (low < 0 || *v < *read.wells[static_cast<size_t>(low)].value) low = i;
        if (high < 0 || *v > *read.wells[static_cast<size_t>(high)].value) high = i;
    }
    // The first finite value sets both positions, so testing one of them is enough.
    if (low < 0) return {};
    return {wellText(read, core::wellRow(low), core::wellColumn(low)),
            wellText(read, core::wellRow(high), core::wellColumn(high))};
}

QLinearGradient heatGradient(double left, double right) {
    QLinearGradient gradient(left, 0, right, 0);
    const auto& steps = exports::viridis();
    // Takes every 15th colour as a stop, placed by its share of the whole scale: in a scale of 256
    // colours number 30 lies at 30 / 255, about 0.12. The division needs at least two colours.
    for (size_t i = 0; i < steps.size(); i += 15) gradient.setColorAt(double(i) / (steps.size() - 1), colour(steps[i]));
    // Fixes the right end at the last colour also when the steps of 15 do not land on it.
    gradient.setColorAt(1.0, colour(steps.back()));
    return gradient;
}

QSizeF resultsPageSize(const ui::PrintOptions& options) {
    // Title, two information lines, gap, grid, gap and footer. With 8 rows that is 30 + 36 + 12 +
    // 198 + 12 + 16 = 304 points, and 338 with the legend.
    double height = kTitleHeight + 2 * kInfoHeight + kGap + gridHeight() + kGap + kFooterHeight;
    if (options.heatMap) height += kLegendHeight;
    return {gridWidth(), height};
}

void paintResultsPage(QPainter& painter, const core::ReadOut& read, const ui::PrintOptions& options,
                      const QRectF& paper) {
    const QSizeF natural = resultsPageSize(options);
    // A factor of zero or less counts as 1, so the page cannot vanish or be mirrored.
    double scale = options.scalingFactor > 0 ? options.scalingFactor : 1.0;
    // The requested scale is an upper bound. A grid 674 points wide on paper 510 wide gives at
    // most 510 / 674, about 0.76, even when 1.5 was asked for.
    scale = std::min({scale, paper.width() / natural.width(), paper.height() / natural.height()});

    painter.save();
    painter.translate(paper.topLeft());
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);

    double y = 0;
    painter.setPen(Qt::black);
    painter.setFont(font(QFontDatabase::GeneralFont, 18, true));
    painter.drawText(QRectF(0, y, gridWidth(), kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("PlateReader", "Plate Reader"));
    y += kTitleHeight;

    painter.setFont(font(QFontDatabase::GeneralFont, kTextSize));
    const QString first = dateText(read);
    const QString filters[] = {filterText(read.filterLabel, QT_TRANSLATE_NOOP("PlateReader", "Filter: %1"), read.measurementFilter),
                               filterText(read.referenceLabel, QT_TRANSLATE_NOOP("PlateReader", "Reference: %1"), read.referenceFilter)};
    painter.drawText(QRectF(0, y, gridWidth(), kInfoHeight), Qt::AlignLeft | Qt::AlignVCenter, first);
    if (!read.note.empty()) {
        // The note follows the date on the same line, 24 points after its measured end, and gets
        // the width that is left.
        const double after = painter.fontMetrics().horizontalAdvance(first) + 24;
        painter.drawText(QRectF(after, y, gridWidth() - after, kInfoHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QCoreApplication::translate("PlateReader", "Note: %1").arg(qt(read.note)));
    }
    y += kInfoHeight;
    double x = 0;
    for (const QString& text : filters) {
        // An absent filter takes no room: x moves only for texts that are drawn, so the next entry
        // closes up to the left.
        if (text.isEmpty()) continue;
        painter.drawText(QRectF(x, y, gridWidth(), kInfoHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += painter.fontMetrics().horizontalAdvance(text) + 24;
    }
    // Shaking is printed only for reads whose source is the reader; it follows the filters at the
    // x they left.
    if (read.source == core::ReadOut::Source::Reader)
        painter.drawText(QRectF(x, y, gridWidth() - x, kInfoHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QCoreApplication::translate("PlateReader", "Shaking: %1")
                             .arg(qtcore::shakingInWords(read.shaking.mode, read.shaking.seconds,
                                                 QCoreApplication::translate("PlateReader", "none"))));
    y += kInfoHeight + kGap;

    // Empty when no heat map was asked for or when HeatScale::of gives no scale; paintGrid then
    // draws plain cells.
    const std::optional<exports::HeatScale> heat =
        options.heatMap ? exports::HeatScale::of(read) : std::optional<exports::HeatScale>();
    paintGrid(painter, read, heat, QPointF(0, y));
    y += gridHeight() + kGap;
    if (options.heatMap) {
        // Without a scale the legend is left out, but resultsPageSize has counted its height all
        // the same.
        if (heat) paintLegend(painter, read, QPointF(0, y));
        y += kLegendHeight;
    }

    painter.restore();

    // The footer at the foot of the paper.
    painter.save();
    // The painter is back in paper coordinates, so the footer's height is multiplied by the scale
    // here: at 0.75 it starts 12 points above the lower edge. It stays there however short the
    // scaled page is.
    painter.translate(paper.left(), paper.bottom() - kFooterHeight * scale);
    painter.scale(scale, scale);
    painter.setPen(QColor(90, 90, 90));
    painter.setFont(font(QFontDatabase::GeneralFont, kTextSize - 3));
    painter.drawText(QRectF(0, 0, gridWidth(), kFooterHeight), Qt::AlignLeft | Qt::AlignVCenter, programTitle());
    painter.restore();
}

}  // namespace ui_qt
