#pragma once
// Changes to a layout as the layout editor makes them: wells painted with a
// role, a standard series filled in from a start well, a group renamed.
// Each returns the changed layout; the input stays as it was.
#include <string>
#include <vector>

#include "analysis/layout.h"

namespace analysis {

// The role given to each of `wells`; a standard keeps the concentration
// given (nothing: the one it had). Wells outside the plate are passed over.
Layout paintWells(Layout layout, const std::vector<int>& wells, const WellRole& role);

// A dilution series of standards. Level i (0 …) has the concentration
// start / factor^i and its own group, prefix + (i + 1). `down`: the levels
// go down the rows from the start well, their replicates side by side in
// the next columns; otherwise along the columns, replicates in the rows
// below. Levels and replicates that would fall off the plate are left out.
struct StandardSeries {
    double start = 1000.0;
    double factor = 2.0;
    int levels = 8;
    int replicates = 2;
    bool down = true;
    std::string prefix = "S";
};

// The wells the series takes, level by level (each level's replicates in
// order); an empty list when the factor is not above 0 or nothing fits.
std::vector<std::vector<int>> seriesWells(int startWell, const StandardSeries& series);
Layout fillStandardSeries(Layout layout, int startWell, const StandardSeries& series);

// Every well of group `from` goes to group `to` (with its dilution); false
// when there is no such group or `to` is already another group's name.
bool renameGroup(Layout& layout, const std::string& from, const std::string& to);

}  // namespace analysis
