/*
 * Draws a plate's standard curve as a QChart, with the standards, the fitted line and the samples
 * and controls, and also puts the curve into one sentence. Each plotted point widens the limits
 * kept by extend(), and the axes take their ranges from them, so the axes are made after the three
 * series. logarithmic() decides the concentration axis, and with it which points can be plotted
 * and how the line is sampled.
 */
#include "ui_qt/layouts/curve_chart.h"

#include <QChart>
#include <QCoreApplication>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "analysis/plate_views.h"

namespace ui_qt {

namespace {

// A log axis cannot show 0, so a curve whose lowest concentration is 0 gets a linear axis whatever
// its model.
bool logarithmic(const analysis::Curve& curve) {
    return curve.model != analysis::CurveModel::Linear && curve.lowest > 0.0;
}

}  // namespace

// The chart has no parent, so it belongs to the caller. A failed curve still shows its standards
// under a title giving the failure; only the line stays empty.
QChart* makeCurveChart(const analysis::Reduction& reduction) {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (!reduction.curve) {
        chart->setTitle(QCoreApplication::translate("CurveChart", "No standards in the layout"));
        return chart;
    }
    const analysis::Curve& curve = *reduction.curve;
    chart->setTitle(curve.ok ? QCoreApplication::translate("CurveChart", "Standard curve (%1, R² %2)")
                                   .arg(QString::fromStdString(analysis::curveModelName(curve.model)).toUpper())
                                   .arg(curve.rSquared, 0, 'f', 4)
                             : QCoreApplication::translate("CurveChart", "Standard curve failed: %1").arg(QString::fromStdString(curve.failure)));
    const bool logX = logarithmic(curve);

    auto* standards = new QScatterSeries;
    standards->setName(QCoreApplication::translate("CurveChart", "Standards"));
    standards->setMarkerSize(9);
    // Starting at the infinities lets the first point set all four limits. If they are still
    // infinite below, nothing was plotted and the axes keep their default ranges.
    double yLow = INFINITY, yHigh = -INFINITY, xLow = INFINITY, xHigh = -INFINITY;
    auto extend = [&](double x, double y) {
        yLow = std::min(yLow, y);
        yHigh = std::max(yHigh, y);
        xLow = std::min(xLow, x);
        xHigh = std::max(xHigh, x);
    };
    for (const analysis::GroupResult& group : reduction.groups) {
        if (group.type != analysis::WellType::Standard || !group.nominal) continue;
        if (logX && *group.nominal <= 0) continue;
        // Each replicate well is a point of its own, so the scatter shows; wells without a
        // corrected value are left out.
        for (int well : group.wells)
            if (const auto& y = reduction.wells[static_cast<size_t>(well)].corrected) {
                standards->append(*group.nominal, *y);
                extend(*group.nominal, *y);
            }
    }
    chart->addSeries(standards);

    auto* fitted = new QLineSeries;
    fitted->setName(QCoreApplication::translate("CurveChart", "Fitted curve"));
    if (curve.ok && curve.highest > curve.lowest) {
        const int steps = 120;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            // Steps are even on the axis in use: from 1 to 100, the middle step (t = 0.5) is at 10
            // on a log axis and at 50.5 on a linear one.
            const double x = logX ? curve.lowest * std::pow(curve.highest / curve.lowest, t)
                                  : curve.lowest + (curve.highest - curve.lowest) * t;
            const double y = curve.response(x);
            // A point left out here makes no gap; the line joins its neighbours.
            if (!std::isfinite(y)) continue;
            fitted->append(x, y);
            extend(x, y);
        }
    }
    chart->addSeries(fitted);

    auto* samples = new QScatterSeries;
    samples->setName(QCoreApplication::translate("CurveChart", "Samples and controls"));
    samples->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    samples->setMarkerSize(8);
    for (const analysis::GroupResult& group : reduction.groups) {
        if (group.concentration.kind != analysis::Concentration::Kind::Value || group.dilution <= 0) continue;
        // Dividing by the dilution gives the concentration in the well, where the measured mean
        // belongs on the curve: 50 at a dilution of 10 is drawn at 5.
        const double x = group.concentration.value / group.dilution;
        if (logX && x <= 0) continue;
        samples->append(x, group.mean);
        extend(x, group.mean);
    }
    chart->addSeries(samples);

    QAbstractAxis* xAxis = nullptr;
    const QString unit = QString::fromStdString(reduction.unit);
    const QString xTitle = unit.isEmpty() ? QCoreApplication::translate("CurveChart", "Concentration") : QCoreApplication::translate("CurveChart", "Concentration (%1)").arg(unit);
    if (logX) {
        auto* axis = new QLogValueAxis;
        axis->setBase(10);
        axis->setLabelFormat(QStringLiteral("%g"));
        // The margin is a factor, as suits a log axis: 1 to 100 becomes about 0.67 to 150. The
        // lower end stays above 0 because points at 0 or below were kept out.
        if (std::isfinite(xLow)) axis->setRange(xLow / 1.5, xHigh * 1.5);
        xAxis = axis;
    } else {
        auto* axis = new QValueAxis;
        // Starts at 0 unless a point lies below it: 2 to 100 becomes 0 to 104.9. The tiny addition
        // keeps the range from being empty when all points are at 0.
        if (std::isfinite(xLow)) axis->setRange(std::min(0.0, xLow), xHigh + (xHigh - xLow) * 0.05 + 1e-9);
        xAxis = axis;
    }
    xAxis->setTitleText(xTitle);
    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(QCoreApplication::translate("CurveChart", "Blank-corrected value"));
    if (std::isfinite(yLow)) {
        // The smallest margin keeps a flat plot readable: values all at 0.5 give 0.499 to 0.501.
        const double pad = std::max((yHigh - yLow) * 0.05, 1e-3);
        yAxis->setRange(yLow - pad, yHigh + pad);
    }
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // An axis can be attached only when it and the series are already in the same chart, so this
    // follows addAxis() and addSeries().
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    return chart;
}

// Checks for a missing or failed curve in the same order as the chart's title, then adds the range
// and the parameters to six significant digits.
QString curveChartDescription(const analysis::Reduction& reduction) {
    if (!reduction.curve) return QCoreApplication::translate("CurveChart", "No standards in the layout");
    const analysis::Curve& curve = *reduction.curve;
    if (!curve.ok) return QCoreApplication::translate("CurveChart", "Standard curve failed: %1").arg(QString::fromStdString(curve.failure));
    QStringList parameters;
    for (const analysis::CurveParameter& p : curve.parameters)
        parameters << QString::fromStdString(p.name) + QStringLiteral(" = ") + QString::number(p.value, 'g', 6);
    // The parameters go in last, so a percent sign in a name cannot be taken for a placeholder by
    // a later arg().
    return QCoreApplication::translate("CurveChart", "Standard curve %1 from %2 to %3, R² %4: %5")
        .arg(QString::fromStdString(analysis::curveModelName(curve.model)).toUpper(),
             QString::fromStdString(analysis::shortText(curve.lowest)),
             QString::fromStdString(analysis::shortText(curve.highest)))
        .arg(curve.rSquared, 0, 'f', 4)
        .arg(parameters.join(QStringLiteral(", ")));
}

}  // namespace ui_qt
