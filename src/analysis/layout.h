#pragma once
// What each well of a plate holds, beside the read-out record: its type,
// the group it shares with its replicates, a standard's concentration and
// a sample group's dilution. The read says what was measured; the layout
// says what it means.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/plate.h"

namespace analysis {

enum class WellType { Empty, Blank, Sample, Standard, Control };

// "empty", "blank", "sample", "standard", "control"
std::string_view typeName(WellType type);
std::optional<WellType> typeNamed(std::string_view name);

struct WellRole {
    WellType type = WellType::Empty;
    std::string group;                     // replicates share one; "" for none
    std::optional<double> concentration;   // standards: the nominal concentration
    bool operator==(const WellRole&) const = default;
};

struct Layout {
    std::array<WellRole, core::kWells> wells{};   // in the well order
    std::string unit;                             // of the concentrations, e.g. "ng/mL"; may be ""
    std::map<std::string, double> dilutions;      // per group; a group not named is undiluted

    // The factor a group's concentrations are multiplied by (1 when not set).
    double dilution(const std::string& group) const;
    // No well has a type other than empty.
    bool empty() const;
    bool operator==(const Layout&) const = default;
};

// The name a well's replicates go by: its group; without one, "blank" for
// the blanks, "standard 12.5" for a standard, else the well's own name.
std::string groupKey(const Layout& layout, int well);

}  // namespace analysis
