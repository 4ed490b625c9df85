/*
 * Turns a read into the texts, tips and colours of the plate grid. plateLook makes two passes over
 * the wells: the first collects each well's number in the chosen view and finds the lowest and
 * highest, the second fills in the looks, which need the scale built from those two. The legend
 * comes last because it may reuse the finished well texts. Nothing is kept between calls.
 */
#include "ui_qt/windows/results_wells.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "exports/heat_scale.h"
#include "ui_qt/layouts/layout_grid.h"

namespace ui_qt {

namespace {

QColor colour(exports::Rgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

// "value 0.050, measurement count 50, reference count 40"
QString valueText(const core::ReadOut& read, int well) {
    const int row = core::wellRow(well), column = core::wellColumn(well);
    const core::WellReading& reading = read.well(row, column);
    const QString value = wellText(read, row, column);
    QString text = value.isEmpty() ? QCoreApplication::translate("ui_qt::ResultsWindow", "no value")
                                   : QCoreApplication::translate("ui_qt::ResultsWindow", "value ") + value;
    // Tests whether a count is present, not its size, so a count of 0 is still listed.
    if (reading.measurement)
        text += QCoreApplication::translate("ui_qt::ResultsWindow", ", measurement count %1").arg(*reading.measurement);
    if (reading.reference)
        text += QCoreApplication::translate("ui_qt::ResultsWindow", ", reference count %1").arg(*reading.reference);
    return text;
}

// What the view adds to the raw value: "blank-corrected 2.318", "concentration 150".
QString viewPart(analysis::PlateView view, const QString& shown) {
    // The raw value is already in valueText, and a well with no text in the view has nothing to
    // add.
    if (view == analysis::PlateView::Raw || shown.isEmpty()) return {};
    const QString pattern = view == analysis::PlateView::BlankCorrected
                                ? QCoreApplication::translate("ui_qt::ResultsWindow", "blank-corrected %1")
                                : QCoreApplication::translate("ui_qt::ResultsWindow", "concentration %1");
    return pattern.arg(shown);
}

}  // namespace

PlateLook plateLook(const core::ReadOut& read, const analysis::ReducedRead* reduced, analysis::PlateView view,
                    bool heatMap) {
    // The other views are computed from the reduction; the legend below also relies on this switch
    // to Raw.
    if (!reduced) view = analysis::PlateView::Raw;
    PlateLook look;
    // The number each well stands for in the view, and the heat map's scale over them.
    std::array<std::optional<double>, core::kWells> values{};
    int lowest = -1, highest = -1;
    for (int w = 0; w < core::kWells; ++w) {
        const auto& v = reduced ? analysis::viewValue(read, reduced->reduction, w, view) : read.wells[size_t(w)].value;
        // An infinite value would stretch the scale beyond use, and a NaN would spoil the
        // comparisons. Such wells stay empty in values and get no heat colour.
        if (!v || !std::isfinite(*v)) continue;
        values[size_t(w)] = v;
        // Keeps well indices, not numbers, because the legend needs the wells' texts. Ties keep
        // the first well: 0.2, 0.9, 0.2 gives lowest 0 and highest 1.
        if (lowest < 0 || *v < *values[size_t(lowest)]) lowest = w;
        if (highest < 0 || *v > *values[size_t(highest)]) highest = w;
    }
    std::optional<exports::HeatScale> scale;
    // The first usable value sets both indices, so checking lowest covers highest. If no well has
    // one, there is no scale and no legend.
    if (heatMap && lowest >= 0) scale.emplace(*values[size_t(lowest)], *values[size_t(highest)]);

    for (int w = 0; w < core::kWells; ++w) {
        WellLook& well = look.wells[size_t(w)];
        const int row = core::wellRow(w), column = core::wellColumn(w);
        well.text = reduced ? QString::fromStdString(analysis::viewText(read, reduced->reduction, w, view))
                            : QString::fromStdString(read.well(row, column).text);
        const QString name = QString::fromStdString(core::wellName(row, column));
        if (!reduced) {
            well.toolTip = name + QStringLiteral(": ") + valueText(read, w);
        } else {
            QString tip = wellRoleText(reduced->layout, w) + QStringLiteral("; ") + valueText(read, w);
            if (const QString part = viewPart(view, well.text.trimmed()); !part.isEmpty())
                tip += QStringLiteral("; ") + part;
            well.toolTip = tip;
            well.description = tip;
        }
        // While a scale is drawn, a well without a number keeps the palette's colours, so its type
        // colour is not mistaken for a value.
        if (scale && values[size_t(w)]) {
            well.background = colour(scale->colour(*values[size_t(w)]));
            well.foreground = colour(scale->textColour(*values[size_t(w)]));
        } else if (reduced && !scale) {
            // Also reached with the heat map on when no well had a usable number.
            well.background = wellTypeColour(reduced->layout.wells[size_t(w)].type);
            // A type without a colour of its own leaves the text in the palette's colour too.
            if (well.background.isValid()) well.foreground = Qt::black;
        }
    }
    if (scale) {
        const auto end = [&](int w) {
            // Uses the wells' own texts, so the legend shows the same rounding as the grid. With a
            // single usable value both ends read the same.
            return view == analysis::PlateView::Raw ? wellText(read, core::wellRow(w), core::wellColumn(w))
                                                    : look.wells[size_t(w)].text.trimmed();
        };
        look.legend = LegendTexts{end(lowest), end(highest)};
    }
    return look;
}

}  // namespace ui_qt
