#pragma once
// The kinetic parameters of a series as the table every view and export of
// it shows: a row per well the layout uses (every well without a layout),
// in the well order, then a row per group.
#include "analysis/kinetics.h"
#include "series/parameter_table.h"

namespace analysis {

series::ParameterTable kineticTable(const SeriesKinetics& kinetics, const Layout& layout);

}  // namespace analysis
