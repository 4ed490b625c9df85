#pragma once
// The standard curve as a chart: the standards' wells (blank-corrected
// response over their concentration), the fitted curve between the lowest
// and the highest standard, and the samples and controls read off it.
// Logistic curves are drawn over a logarithmic concentration axis.
#include <QString>

#include "analysis/reduction.h"

class QChart;

namespace ui_qt {

// A new chart (the caller owns it); nothing to draw gives a chart with the
// reason as its title.
QChart* makeCurveChart(const analysis::Reduction& reduction);

// What the chart shows, as a sentence for assistive technology.
QString curveChartDescription(const analysis::Reduction& reduction);

}  // namespace ui_qt
