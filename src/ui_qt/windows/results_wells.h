#pragma once
// What each well of the results window's grid shows, worked out from the
// read and, for a read with a plate layout, its reduction: the text of the
// view chosen (raw, blank-corrected, concentration), the tool tip and the
// accessible description (the well's role, its value and counts, the
// view's value), and its colours: by value on the heat map's scale over the
// view's values when the heat map is on, else by the well's type.
#include <QColor>
#include <QString>
#include <array>
#include <optional>

#include "analysis/plate_views.h"
#include "core/read_out.h"
#include "ui_qt/printing/results_page.h"

namespace ui_qt {

struct WellLook {
    QString text;
    QString toolTip;
    QString description;   // "" for a read without a layout: the well's name is enough
    QColor background;     // invalid: the palette's own
    QColor foreground;     // invalid: the palette's own
};

struct PlateLook {
    std::array<WellLook, core::kWells> wells;   // in the well order
    std::optional<LegendTexts> legend;          // the heat map's two ends, when it is drawn
};

// `reduced` nothing: a read without a layout, shown raw.
PlateLook plateLook(const core::ReadOut& read, const analysis::ReducedRead* reduced, analysis::PlateView view,
                    bool heatMap);

}  // namespace ui_qt
