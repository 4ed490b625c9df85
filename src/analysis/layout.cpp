/*
 * Turns well types into their file words and back through one table, and works out the name under
 * which wells count as replicates. An unset dilution reads as 1, so callers can multiply without
 * asking first.
 */
#include "analysis/layout.h"

#include <algorithm>

#include "analysis/layout_file.h"

namespace analysis {

namespace {
constexpr std::array<std::pair<WellType, std::string_view>, 5> kTypeNames{{
    {WellType::Empty, "empty"},
    {WellType::Blank, "blank"},
    {WellType::Sample, "sample"},
    {WellType::Standard, "standard"},
    {WellType::Control, "control"},
}};
}  // namespace

std::string_view typeName(WellType type) {
    for (const auto& [t, name] : kTypeNames)
        if (t == type) return name;
    return "empty";
}

std::optional<WellType> typeNamed(std::string_view name) {
    for (const auto& [t, n] : kTypeNames)
        if (n == name) return t;
    return std::nullopt;
}

double Layout::dilution(const std::string& group) const {
    const auto found = dilutions.find(group);
    return found == dilutions.end() ? 1.0 : found->second;
}

bool Layout::empty() const {
    return std::all_of(wells.begin(), wells.end(), [](const WellRole& w) { return w.type == WellType::Empty; });
}

std::string groupKey(const Layout& layout, int well) {
    const WellRole& role = layout.wells[static_cast<size_t>(well)];
    if (!role.group.empty()) return role.group;
    if (role.type == WellType::Blank) return "blank";
    // Ungrouped standards of equal concentration share a key: two wells at 12.5 both give
    // "standard 12.5" and so become replicates. An ungrouped sample or control falls through to
    // its own well name and stays alone.
    if (role.type == WellType::Standard && role.concentration) return "standard " + plainNumberText(*role.concentration);
    return core::wellName(core::wellRow(well), core::wellColumn(well));
}

}  // namespace analysis
