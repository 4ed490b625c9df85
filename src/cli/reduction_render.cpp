/*
 * Writes a plate layout and its reduction as JSON text, and bundles them with the csv-long extras
 * for one read. reductionAdditions() runs the reduction once and feeds both forms from that
 * result, so they agree. The JSON is built by hand: small helpers turn values into literals, with
 * null for what has no number, and the larger functions join them with commas and indentation that
 * fit inside the read's own object.
 */
#include "cli/reduction_render.h"

#include <cmath>

#include "analysis/reduction_exports.h"
#include "exports/csv_writer.h"
#include "exports/read_fields.h"

namespace cli {

namespace {

using analysis::Concentration;
using analysis::WellType;

// numberText() may return an empty text, which would leave a hole after the colon and make the
// JSON invalid; null takes its place.
std::string number(double value) {
    const std::string text = exports::numberText(value);
    return text.empty() ? "null" : text;
}

std::string number(const std::optional<double>& value) { return value ? number(*value) : "null"; }

std::string wellText(int well) { return core::wellName(core::wellRow(well), core::wellColumn(well)); }

std::string typeText(WellType type) { return std::string(analysis::typeName(type)); }

// Only Kind::Value carries a usable number. A well below or above the standards gets null here,
// and rangeJson() says in words on which side it fell, so a reader of the JSON needs both members.
std::string concentrationJson(const Concentration& c) {
    return c.kind == Concentration::Kind::Value ? number(c.value) : "null";
}

// "< lowest standard" and "> highest standard" as a text beside the number.
std::string rangeJson(const Concentration& c) {
    return c.kind == Concentration::Kind::BelowRange || c.kind == Concentration::Kind::AboveRange
               ? jsonString(analysis::concentrationText(c))
               : "null";
}

// A curve that could not be fitted is still written, with "ok" false and the reason in "failure".
// rSquared and midpoint hang on the parameters and not on `ok`: without parameters they are null.
std::string curveJson(const analysis::Curve& curve) {
    std::string out = "{\"model\": " + jsonString(analysis::curveModelName(curve.model)) +
                      ", \"ok\": " + (curve.ok ? "true" : "false") +
                      ", \"failure\": " + (curve.ok ? std::string("null") : jsonString(curve.failure)) +
                      ", \"parameters\": {";
    for (size_t i = 0; i < curve.parameters.size(); ++i) {
        const auto& p = curve.parameters[i];
        out += (i ? ", " : "") + jsonString(p.name) + ": {\"value\": " + number(p.value) +
               ", \"error\": " + number(p.error) + "}";
    }
    out += "}, \"rSquared\": " + (curve.parameters.empty() ? std::string("null") : number(curve.rSquared));
    // A straight line has no midpoint, so the member is left out altogether for the linear model.
    if (curve.model != analysis::CurveModel::Linear)
        out += ", \"midpoint\": " + (curve.parameters.empty() ? std::string("null") : number(curve.midpoint));
    out += ", \"lowest\": " + number(curve.lowest) + ", \"highest\": " + number(curve.highest) + "}";
    return out;
}

}  // namespace

std::string layoutJson(const analysis::Layout& layout) {
    std::string out = "{\"unit\": " + jsonString(layout.unit) + ", \"dilutions\": {";
    bool first = true;
    for (const auto& [group, factor] : layout.dilutions) {
        out += (first ? "" : ", ") + jsonString(group) + ": " + number(factor);
        first = false;
    }
    out += "}, \"wells\": [";
    first = true;
    for (int w = 0; w < core::kWells; ++w) {
        const analysis::WellRole& role = layout.wells[static_cast<size_t>(w)];
        // A well is skipped only when it has neither a type nor a group; an Empty well that names
        // a group is kept.
        if (role.type == WellType::Empty && role.group.empty()) continue;
        out += std::string(first ? "\n" : ",\n") + "    {\"well\": " + jsonString(wellText(w)) +
               ", \"type\": " + jsonString(typeText(role.type)) + ", \"group\": " + jsonString(role.group) +
               ", \"concentration\": " + number(role.concentration) + "}";
        first = false;
    }
    // `first` is still true when no well was written, and the array then closes on the same line
    // as "[]".
    out += first ? "]}" : "\n  ]}";
    return out;
}

std::string reductionJson(const analysis::Reduction& r) {
    std::string out = "{\n    \"blank\": ";
    // The mean decides whether there is a blank: without it the whole member is null, not an
    // object full of nulls.
    out += r.blank.mean ? "{\"n\": " + std::to_string(r.blank.n) + ", \"mean\": " + number(*r.blank.mean) +
                              ", \"sd\": " + number(r.blank.sd) + "}"
                        : std::string("null");
    out += ",\n    \"unit\": " + jsonString(r.unit);
    out += ",\n    \"curve\": " + (r.curve ? curveJson(*r.curve) : std::string("null"));
    out += ",\n    \"groups\": [";
    for (size_t i = 0; i < r.groups.size(); ++i) {
        const analysis::GroupResult& g = r.groups[i];
        std::string wells, flags;
        // An empty string marks the first entry. This works because jsonString() returns at least
        // the two quotes, so the text is no longer empty after one entry.
        for (int w : g.wells) wells += (wells.empty() ? "" : ", ") + jsonString(wellText(w));
        for (const auto& f : g.flags) flags += (flags.empty() ? "" : ", ") + jsonString(f);
        // The figures depend on how many values went in: with n = 0 mean and sd are null, with n =
        // 1 the mean is a number and sd still null, since one value has no spread, and from n = 2
        // both are numbers.
        out += std::string(i ? ",\n" : "\n") + "      {\"name\": " + jsonString(g.name) +
               ", \"type\": " + jsonString(typeText(g.type)) + ", \"wells\": [" + wells + "]" +
               ", \"n\": " + std::to_string(g.n) + ", \"mean\": " + (g.n ? number(g.mean) : "null") +
               ", \"sd\": " + (g.n >= 2 ? number(g.sd) : "null") + ", \"cv\": " + number(g.cvPercent);
        // The members differ by type: standards get nominal and recovery, samples and controls get
        // dilution, concentration and range, and other types get neither set. Code that reads this
        // JSON must look at "type" first.
        if (g.type == WellType::Standard)
            out += ", \"nominal\": " + number(g.nominal) + ", \"recovery\": " + number(g.recoveryPercent);
        if (g.type == WellType::Sample || g.type == WellType::Control)
            out += ", \"dilution\": " + number(g.dilution) + ", \"concentration\": " + concentrationJson(g.concentration) +
                   ", \"range\": " + rangeJson(g.concentration);
        out += ", \"flags\": [" + flags + "]}";
    }
    out += r.groups.empty() ? "]" : "\n    ]";
    out += ",\n    \"wells\": [";
    bool first = true;
    for (int w = 0; w < core::kWells; ++w) {
        const analysis::WellResult& result = r.wells[static_cast<size_t>(w)];
        // Wells without a corrected value are left out, so the array can be shorter than the
        // plate, and a well has to be found by its name, not by its position.
        if (!result.corrected) continue;
        out += std::string(first ? "\n" : ",\n") + "      {\"well\": " + jsonString(wellText(w)) +
               ", \"blankCorrected\": " + number(result.corrected) +
               ", \"belowBlank\": " + (result.belowBlank ? "true" : "false") +
               ", \"concentration\": " + concentrationJson(result.concentration) +
               ", \"range\": " + rangeJson(result.concentration) + "}";
        first = false;
    }
    out += first ? "]" : "\n    ]";
    out += "\n  }";
    return out;
}

// These names head the columns that analysis::reductionExtras() fills. Both come from the analysis
// code, and their order and number have to stay in step.
std::vector<std::string> layoutCsvLongColumns() {
    return {std::begin(analysis::kLayoutLongColumns), std::end(analysis::kLayoutLongColumns)};
}

Additions reductionAdditions(const core::ReadOut& readOut, const ReductionSetup& setup) {
    // Runs for each read, as the blank and the curve come from that read's own wells.
    const analysis::Reduction r = analysis::reduce(readOut, setup.layout, setup.options);
    Additions out;
    out.extras = analysis::reductionExtras(setup.layout, r);
    // Each member starts with a comma because it is appended after members the read's object
    // already has.
    out.jsonMembers = ",\n  \"layout\": " + layoutJson(setup.layout) + ",\n  \"reduction\": " + reductionJson(r);
    return out;
}

}  // namespace cli
