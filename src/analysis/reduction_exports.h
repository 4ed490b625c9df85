#pragma once
// What a read's plate layout adds to its exports: per well the columns
// type, group, blank_corrected, concentration (a standard's own, a sample's
// or control's read off the curve, or why there is none); and the tables
// Layout, Blank-corrected (plate-shaped), Groups and Curve. A read without a
// layout has none, so its exports stay as they are.
#include <optional>

#include "analysis/layout.h"
#include "analysis/reduction.h"
#include "core/read_out.h"
#include "exports/read_extras.h"

namespace analysis {

inline constexpr const char* kLayoutLongColumns[] = {"type", "group", "blank_corrected", "concentration"};

// Of the read's own layout (the one it was archived with).
std::optional<exports::ReadExtras> layoutExtras(const core::ReadOut& read);
// The same, reduced with these options (curve model, CV limit).
std::optional<exports::ReadExtras> layoutExtrasWith(const core::ReadOut& read, const ReductionOptions& options);
// Of a read reduced with the given layout.
exports::ReadExtras reductionExtras(const Layout& layout, const Reduction& reduction);

}  // namespace analysis
