#pragma once
// The layout as a file, for the command line and for exchange: CSV in
// UTF-8, the header `well,type,group,concentration`, then one line per used
// well (A1 … H12) in the well order, the type in lower case, a standard's
// concentration a plain number with '.'. Two optional columns follow when
// the layout needs them: `dilution` (a group's dilution factor, on each of
// its lines) and `unit` (the concentrations' unit text, on the standards'
// lines). Fields holding a comma or a quote are quoted as RFC 4180 has it.
#include <optional>
#include <string>

#include "analysis/layout.h"

namespace analysis {

inline constexpr const char* kLayoutHeader = "well,type,group,concentration";

struct LayoutParse {
    std::optional<Layout> layout;
    std::string error;   // "line 3, field type: 'smaple' is not a type; …"
};

LayoutParse parseLayout(std::string_view text);
std::string layoutText(const Layout& layout);

// "A1" … "H12" to its index in the well order.
std::optional<int> wellNamed(std::string_view name);

// A plain decimal number ("12", "0.5", "-3.25"): digits with at most one
// '.', an optional leading '-'; no exponent, no blanks.
std::optional<double> plainNumber(std::string_view text);

// The shortest text that reads back to the same value, with '.'.
std::string plainNumberText(double value);

}  // namespace analysis
