/*
 * Edits layouts: paints wells, lays out a standard series and renames groups. paintWells and
 * fillStandardSeries work on a copy and return it, whereas renameGroup changes the layout it is
 * given and reports whether it did. The series is placed by seriesWells and painted level by level
 * through paintWells.
 */
#include "analysis/layout_series.h"

#include <cmath>

namespace analysis {

Layout paintWells(Layout layout, const std::vector<int>& wells, const WellRole& role) {
    for (int well : wells) {
        if (well < 0 || well >= core::kWells) continue;
        WellRole& target = layout.wells[static_cast<size_t>(well)];
        // Saved before the role is assigned over it, so that painting a standard without a
        // concentration keeps the well's earlier one.
        const auto kept = target.concentration;
        target = role;
        if (role.type == WellType::Empty) target = {};
        else if (role.type != WellType::Standard) target.concentration.reset();
        else if (!role.concentration) target.concentration = kept;
    }
    return layout;
}

std::vector<std::vector<int>> seriesWells(int startWell, const StandardSeries& series) {
    std::vector<std::vector<int>> levels;
    if (!(series.factor > 0.0) || !std::isfinite(series.factor) || startWell < 0 || startWell >= core::kWells)
        return levels;
    const int row0 = startWell / core::kColumns, column0 = startWell % core::kColumns;
    for (int level = 0; level < series.levels; ++level) {
        std::vector<int> wells;
        for (int replicate = 0; replicate < series.replicates; ++replicate) {
            const int row = series.down ? row0 + level : row0 + replicate;
            const int column = series.down ? column0 + replicate : column0 + level;
            if (row < core::kRows && column < core::kColumns) wells.push_back(core::wellIndex(row, column));
        }
        // Levels move in one direction from the start well, so once one lies off the plate the
        // later ones do too.
        if (wells.empty()) break;
        levels.push_back(std::move(wells));
    }
    return levels;
}

Layout fillStandardSeries(Layout layout, int startWell, const StandardSeries& series) {
    const auto levels = seriesWells(startWell, series);
    for (size_t level = 0; level < levels.size(); ++level) {
        // Level counts from 0 but the group number from 1: with start 1000 and factor 2, level 2
        // is group "S3" at 1000 / 4 = 250.
        WellRole role{WellType::Standard, series.prefix + std::to_string(level + 1),
                      series.start / std::pow(series.factor, static_cast<double>(level))};
        layout = paintWells(std::move(layout), levels[level], role);
    }
    return layout;
}

bool renameGroup(Layout& layout, const std::string& from, const std::string& to) {
    if (from.empty() || to.empty() || from == to) return false;
    bool found = false;
    for (const WellRole& role : layout.wells) {
        // All wells are checked before the first one changes, so a refused rename leaves the
        // layout untouched and two groups are never merged.
        if (role.group == to) return false;
        found = found || role.group == from;
    }
    if (!found) return false;
    for (WellRole& role : layout.wells)
        if (role.group == from) role.group = to;
    if (const auto it = layout.dilutions.find(from); it != layout.dilutions.end()) {
        layout.dilutions[to] = it->second;
        layout.dilutions.erase(from);
    }
    return true;
}

}  // namespace analysis
