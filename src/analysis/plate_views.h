#pragma once
// A reduced read as the views show it: per well the raw value, the value
// less the blank, or the concentration read off the curve; and the layout a
// read carries, ready for reducing.
#include <optional>
#include <string>
#include <vector>

#include "analysis/layout.h"
#include "analysis/reduction.h"
#include "core/read_out.h"

namespace analysis {

enum class PlateView { Raw, BlankCorrected, Concentration };

// The layout the read carries; nothing when it has none or it cannot be read.
std::optional<Layout> layoutOf(const core::ReadOut& read);

// The read reduced with the layout it carries; nothing without one.
struct ReducedRead {
    Layout layout;
    Reduction reduction;
};
std::optional<ReducedRead> reduceWithLayout(const core::ReadOut& read, const ReductionOptions& options = {});

// A number as the views and exports write it: fixed with `decimals`
// decimals and '.', "-0.000" written as "0.000".
std::string fixedText(double value, int decimals = 3);

// A number as a table shows it: six significant digits ("40", "149.998",
// "2.5e-05"); "" for one that is not finite.
std::string shortText(double value);

// The number a well shows in a view, when it shows one.
std::optional<double> viewValue(const core::ReadOut& read, const Reduction& reduction, int well, PlateView view);
// The text a well shows in a view: raw the cell's own text, corrected the
// value with 3 decimals, concentration as concentrationText has it.
std::string viewText(const core::ReadOut& read, const Reduction& reduction, int well, PlateView view);

// The group table: Group, Type, n, Mean, SD, CV %, Concentration, Flags;
// one row per group in the reduction's order, numbers as fixedText has them
// (CV with one decimal, concentrations as shortText), empty where a group has none.
using TextRow = std::vector<std::string>;
TextRow groupTableHeader();
std::vector<TextRow> groupTableRows(const Reduction& reduction);

// The curve's summary: Name, Value, Standard error; the model, R², the
// range, then each parameter; the failure's reason in place of R² when it
// failed; the blank's mean and n. Empty without a curve and a blank.
TextRow curveTableHeader();
std::vector<TextRow> curveTableRows(const Reduction& reduction);

}  // namespace analysis
