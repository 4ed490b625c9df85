/*
 * Turns a read and its reduction into the numbers, texts and table rows that a view shows.
 * layoutOf parses the layout text stored in the read, and reduceWithLayout passes the result on to
 * reduce. Missing values become an unset optional or an empty text, never a zero.
 */
#include "analysis/plate_views.h"

#include <cmath>
#include <cstdio>

#include "analysis/layout_file.h"

namespace analysis {

std::optional<Layout> layoutOf(const core::ReadOut& read) {
    if (read.layout.empty()) return std::nullopt;
    auto parsed = parseLayout(read.layout);
    // The parser's error text is dropped here: a layout that cannot be read looks the same to the
    // caller as none at all.
    return std::move(parsed.layout);
}

std::optional<ReducedRead> reduceWithLayout(const core::ReadOut& read, const ReductionOptions& options) {
    auto layout = layoutOf(read);
    if (!layout) return std::nullopt;
    ReducedRead out{*layout, reduce(read, *layout, options)};
    return out;
}

std::string fixedText(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // The sign goes when nothing but zeros is left after rounding: -0.0004 at three decimals
    // prints as "-0.000" and becomes "0.000", while "-0.001" keeps its sign because of the 1.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string shortText(double value) {
    if (!std::isfinite(value)) return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

std::optional<double> viewValue(const core::ReadOut& read, const Reduction& reduction, int well, PlateView view) {
    const WellResult& result = reduction.wells[static_cast<size_t>(well)];
    switch (view) {
    case PlateView::Raw: return wellValue(read, well);
    case PlateView::BlankCorrected: return result.corrected;
    case PlateView::Concentration:
        // A response outside the curve's range has no number here, though viewText still shows a
        // text such as "< lowest standard" for it.
        if (result.concentration.kind == Concentration::Kind::Value) return result.concentration.value;
        return std::nullopt;
    }
    return std::nullopt;
}

std::string viewText(const core::ReadOut& read, const Reduction& reduction, int well, PlateView view) {
    const WellResult& result = reduction.wells[static_cast<size_t>(well)];
    switch (view) {
    case PlateView::Raw: return read.wells[static_cast<size_t>(well)].text;
    case PlateView::BlankCorrected: return result.corrected ? fixedText(*result.corrected) : std::string();
    case PlateView::Concentration:
        return result.concentration.kind == Concentration::Kind::Value ? shortText(result.concentration.value)
                                                                       : concentrationText(result.concentration);
    }
    return {};
}

TextRow groupTableHeader() { return {"Group", "Type", "n", "Mean", "SD", "CV %", "Concentration", "Flags"}; }

std::vector<TextRow> groupTableRows(const Reduction& reduction) {
    std::vector<TextRow> rows;
    for (const GroupResult& g : reduction.groups) {
        std::string flags;
        for (const std::string& flag : g.flags) flags += (flags.empty() ? "" : "; ") + flag;
        std::string concentration = g.concentration.kind == Concentration::Kind::Value
                                        ? shortText(g.concentration.value)
                                        : concentrationText(g.concentration);
        // reduce gives standard groups a nominal concentration but no read-off one, so their rows
        // show the nominal value. A sample marked out of range already has its text and is not
        // overwritten.
        if (concentration.empty() && g.nominal) concentration = shortText(*g.nominal);
        // A mean needs one value and an SD two. With fewer the cell stays empty, since the stored
        // 0 would read as a measured result.
        rows.push_back({g.name, std::string(typeName(g.type)), std::to_string(g.n), g.n ? fixedText(g.mean) : "",
                        g.n > 1 ? fixedText(g.sd) : "", g.cvPercent ? fixedText(*g.cvPercent, 1) : "",
                        concentration, flags});
    }
    return rows;
}

TextRow curveTableHeader() { return {"Name", "Value", "Standard error"}; }

std::vector<TextRow> curveTableRows(const Reduction& reduction) {
    std::vector<TextRow> rows;
    // The blank's row comes before the test for a curve, so a plate with blanks but no standards
    // still gets it.
    if (reduction.blank.mean)
        rows.push_back({"blank (n = " + std::to_string(reduction.blank.n) + ")", fixedText(*reduction.blank.mean),
                        reduction.blank.n > 1 ? fixedText(reduction.blank.sd) : ""});
    if (!reduction.curve) return rows;
    const Curve& curve = *reduction.curve;
    rows.push_back({"model", curveModelName(curve.model), ""});
    // A failed fit ends the table with its reason; R², range and parameters are left out.
    if (!curve.ok) {
        rows.push_back({"failed", curve.failure, ""});
        return rows;
    }
    auto number = [](double v) { return shortText(v); };
    rows.push_back({"R²", fixedText(curve.rSquared, 4), ""});
    rows.push_back({"lowest standard", number(curve.lowest), ""});
    rows.push_back({"highest standard", number(curve.highest), ""});
    for (const CurveParameter& p : curve.parameters) rows.push_back({p.name, number(p.value), number(p.error)});
    if (!reduction.unit.empty()) rows.push_back({"unit", reduction.unit, ""});
    return rows;
}

}  // namespace analysis
