#pragma once
// What the exports of a read gain beside its own values, worked out by a
// layer above (a plate layout's reduction): columns after the long table's
// own, one cell per well, and whole tables that a spreadsheet shows as
// sheets of their own after the read's plate sheet. A read without extras
// is exported exactly as it always was.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/plate.h"
#include "core/read_out.h"

namespace exports {

// Empty, a number, or a text.
using ExtraCell = std::variant<std::monostate, double, std::string>;

struct ExtraSheet {
    std::string name;                               // short: the read's number goes before it
    std::vector<std::vector<ExtraCell>> rows;       // the first row is the header
};

struct ReadExtras {
    std::vector<std::string> longColumns;                     // names of the added columns
    std::array<std::vector<ExtraCell>, core::kWells> wells;   // per well, one cell per added column
    std::vector<ExtraSheet> sheets;
};

// The extras of a read, nothing when it has none; an empty function for
// exports that take none.
using ExtrasOf = std::function<std::optional<ReadExtras>(const core::ReadOut&)>;

// A cell as CSV writes it: a number as numberText has it, a text through
// csvText, empty as nothing.
std::string extraCsvField(const ExtraCell& cell);

}  // namespace exports
