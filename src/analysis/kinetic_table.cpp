/*
 * Flattens computed kinetics into rows: wells in index order, then groups in the order they have
 * in SeriesKinetics. Both kinds go through fill, so their values line up.
 */
#include "analysis/kinetic_table.h"

namespace analysis {

namespace {

std::string wellText(int well) { return core::wellName(core::wellRow(well), core::wellColumn(well)); }

// The values are told apart by position only; a reordering here moves them under other headings
// wherever the row is read.
void fill(series::ParameterRow& row, const Kinetics& k) {
    row.points = k.points;
    row.values = {k.maxSlopeMilliPerMinute, k.lagMinutes, k.growthRatePerHour, k.doublingMinutes,
                  k.maxValue,               k.halfMaxMinutes, k.areaValueMinutes};
}

}  // namespace

series::ParameterTable kineticTable(const SeriesKinetics& kinetics, const Layout& layout) {
    series::ParameterTable table;
    const bool typed = !layout.empty();
    for (int w = 0; w < core::kWells; ++w) {
        const auto& k = kinetics.wells[static_cast<size_t>(w)];
        // Wells the layout leaves empty have no kinetics and get no row.
        if (!k) continue;
        series::ParameterRow row;
        row.kind = "well";
        row.name = wellText(w);
        // Without a layout the type stays blank.
        if (typed) row.type = std::string(typeName(layout.wells[static_cast<size_t>(w)].type));
        row.wells = row.name;
        fill(row, *k);
        table.rows.push_back(std::move(row));
    }
    for (const GroupKinetics& group : kinetics.groups) {
        series::ParameterRow row;
        row.kind = "group";
        row.name = group.name;
        row.type = std::string(typeName(group.type));
        // Names are joined by single spaces, as in "A1 A2".
        for (const int w : group.wells) row.wells += (row.wells.empty() ? "" : " ") + wellText(w);
        fill(row, group.kinetics);
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace analysis
