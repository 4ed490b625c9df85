/*
 * Turns a plate layout and its reduction into export cells: a row of extra cells for each well and
 * four tables. The two entry points that take a read reduce it with its own layout first and then
 * go through reductionExtras, which walks the wells and calls the four sheet builders. Values that
 * can be missing pass through small helpers that turn an empty text or an absent or non-finite
 * number into the same empty cell. No results are worked out here; the code only arranges what the
 * reduction already holds.
 */
#include "analysis/reduction_exports.h"

#include <cmath>

#include "analysis/plate_views.h"

namespace analysis {

namespace {

using exports::ExtraCell;

ExtraCell text(const std::string& value) { return value.empty() ? ExtraCell{} : ExtraCell{value}; }
// NaN and infinity count as missing, so a failed computation leaves a gap instead of a number in
// the export.
ExtraCell number(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? ExtraCell{*value} : ExtraCell{};
}
// A real concentration stays numeric so that a spreadsheet can calculate with it. The other kinds
// become words such as "< lowest standard", and None, whose text is empty, gives an empty cell.
ExtraCell concentrationCell(const Concentration& c) {
    return c.kind == Concentration::Kind::Value ? ExtraCell{c.value} : text(concentrationText(c));
}
std::string wellText(int well) { return core::wellName(core::wellRow(well), core::wellColumn(well)); }

exports::ExtraSheet layoutSheet(const Layout& layout) {
    exports::ExtraSheet sheet{"Layout", {{text("Well"), text("Type"), text("Group"), text("Concentration"),
                                          text("Dilution")}}};
    for (int w = 0; w < core::kWells; ++w) {
        const WellRole& role = layout.wells[static_cast<size_t>(w)];
        // A well is left out only when it has neither a type nor a group; an Empty well that still
        // carries a group name is listed.
        if (role.type == WellType::Empty && role.group.empty()) continue;
        const auto dilution = layout.dilutions.find(role.group);
        // The cells follow the header's order. A group without an entry in the layout's dilutions
        // gets an empty cell here, while the Groups table writes the dilution of each group
        // result.
        sheet.rows.push_back({text(wellText(w)), text(std::string(typeName(role.type))), text(role.group),
                              number(role.concentration),
                              dilution == layout.dilutions.end() ? ExtraCell{} : ExtraCell{dilution->second}});
    }
    if (!layout.unit.empty()) sheet.rows.push_back({text("Unit"), text(layout.unit)});
    return sheet;
}

exports::ExtraSheet correctedSheet(const Reduction& r) {
    // Starts with one empty cell, the corner above the row letters, so that column number 1 stands
    // over the first well of each row.
    std::vector<ExtraCell> header(1);
    for (int c = 0; c < core::kColumns; ++c) header.emplace_back(static_cast<double>(c + 1));
    exports::ExtraSheet sheet{"Blank-corrected", {}};
    sheet.rows.push_back(std::move(header));
    for (int row = 0; row < core::kRows; ++row) {
        // The row letter is counted up from 'A': row 0 gives "A" and row 2 gives "C".
        std::vector<ExtraCell> line{text(std::string(1, static_cast<char>('A' + row)))};
        for (int c = 0; c < core::kColumns; ++c)
            line.push_back(number(r.wells[static_cast<size_t>(core::wellIndex(row, c))].corrected));
        sheet.rows.push_back(std::move(line));
    }
    // An empty row keeps the blank's summary apart from the plate.
    sheet.rows.push_back({});
    sheet.rows.push_back({text("Blank"), number(r.blank.mean), text("n = " + std::to_string(r.blank.n))});
    return sheet;
}

exports::ExtraSheet groupSheet(const Reduction& r) {
    exports::ExtraSheet sheet{"Groups", {}};
    std::vector<ExtraCell> header;
    for (const std::string& name : groupTableHeader()) header.push_back(text(name));
    header.push_back(text("Nominal"));
    header.push_back(text("Recovery %"));
    header.push_back(text("Dilution"));
    sheet.rows.push_back(std::move(header));
    for (const GroupResult& g : r.groups) {
        std::string flags;
        // The separator goes in only once there is text before it: "below blank" and "outlier"
        // become "below blank; outlier".
        for (const std::string& flag : g.flags) flags += (flags.empty() ? "" : "; ") + flag;
        // The cells must stay in the order of groupTableHeader() plus the three headers added
        // above. The mean needs one value and the SD two; below that the result holds a plain 0,
        // which would read as a measured zero.
        sheet.rows.push_back({text(g.name), text(std::string(typeName(g.type))), ExtraCell{static_cast<double>(g.n)},
                              g.n ? number(g.mean) : ExtraCell{}, g.n > 1 ? number(g.sd) : ExtraCell{},
                              number(g.cvPercent), concentrationCell(g.concentration), text(flags),
                              number(g.nominal), number(g.recoveryPercent), ExtraCell{g.dilution}});
    }
    return sheet;
}

exports::ExtraSheet curveSheet(const Reduction& r) {
    exports::ExtraSheet sheet{"Curve", {{text("Name"), text("Value"), text("Standard error")}}};
    if (r.blank.mean) sheet.rows.push_back({text("blank"), number(r.blank.mean), number(r.blank.sd)});
    if (!r.curve) {
        // Without standards the table ends here, so the unit row below is left out too.
        sheet.rows.push_back({text("curve"), text("no standards")});
        return sheet;
    }
    const Curve& curve = *r.curve;
    sheet.rows.push_back({text("model"), text(curveModelName(curve.model))});
    sheet.rows.push_back({text("ok"), text(curve.ok ? "yes" : "no")});
    // A failed fit gets its reason as an extra row; the rows after it are still written, with
    // empty cells for numbers that are not finite.
    if (!curve.ok) sheet.rows.push_back({text("failure"), text(curve.failure)});
    sheet.rows.push_back({text("R²"), number(curve.rSquared)});
    sheet.rows.push_back({text("lowest standard"), number(curve.lowest)});
    sheet.rows.push_back({text("highest standard"), number(curve.highest)});
    if (curve.model != CurveModel::Linear) sheet.rows.push_back({text("midpoint"), number(curve.midpoint)});
    for (const CurveParameter& p : curve.parameters)
        sheet.rows.push_back({text(p.name), number(p.value), number(p.error)});
    if (!r.unit.empty()) sheet.rows.push_back({text("unit"), text(r.unit)});
    return sheet;
}

}  // namespace

std::optional<exports::ReadExtras> layoutExtras(const core::ReadOut& read) { return layoutExtrasWith(read, {}); }

std::optional<exports::ReadExtras> layoutExtrasWith(const core::ReadOut& read, const ReductionOptions& options) {
    const auto reduced = reduceWithLayout(read, options);
    if (!reduced) return std::nullopt;
    return reductionExtras(reduced->layout, reduced->reduction);
}

exports::ReadExtras reductionExtras(const Layout& layout, const Reduction& r) {
    exports::ReadExtras out;
    for (const char* name : kLayoutLongColumns) out.longColumns.emplace_back(name);
    for (int w = 0; w < core::kWells; ++w) {
        const WellRole& role = layout.wells[static_cast<size_t>(w)];
        const WellResult& result = r.wells[static_cast<size_t>(w)];
        auto& cells = out.wells[static_cast<size_t>(w)];
        if (role.type == WellType::Empty && role.group.empty()) {
            // Four empty cells, one for each name in kLayoutLongColumns, keep the columns aligned
            // for unused wells.
            cells.assign(4, ExtraCell{});
            continue;
        }
        // Same order as kLayoutLongColumns. A standard shows the concentration given in the
        // layout, the other types the one read off the curve.
        cells = {text(std::string(typeName(role.type))), text(role.group), number(result.corrected),
                 role.type == WellType::Standard ? number(role.concentration)
                                                 : concentrationCell(result.concentration)};
    }
    out.sheets = {layoutSheet(layout), correctedSheet(r), groupSheet(r), curveSheet(r)};
    return out;
}

}  // namespace analysis
