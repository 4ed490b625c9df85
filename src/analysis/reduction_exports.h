#pragma once
// What a read's plate layout adds to its exports: per well the columns
// type, group, blank_corrected, concentration (a standard's own, a sample's
// or control's read off the curve, or why there is none); and the tables
// Layout, Blank-corrected (plate-shaped), Groups and Curve. A read without a
// layout has none, so its exports stay as they are.
#include <optional>

#include "core/read_out.h"
#include "exports/read_extras.h"

namespace analysis {

inline constexpr const char* kLayoutLongColumns[] = {"type", "group", "blank_corrected", "concentration"};

std::optional<exports::ReadExtras> layoutExtras(const core::ReadOut& read);

}  // namespace analysis
