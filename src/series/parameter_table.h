#pragma once
// The kinetic parameters of a series as a table of plain values: a row per
// well and per group, the columns in a fixed order. Worked out by the
// analysis above this layer; rendered here as tab-separated text for the
// clipboard and as CSV beside the series' CSV exports.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "series/series_csv.h"

namespace series {

inline constexpr int kParameterCount = 7;

// "Max slope (mOD/min)", "Lag time (min)", "Max specific growth rate (1/h)",
// "Doubling time (min)", "Max value", "Time to half max (min)",
// "Area under curve (value × min)".
extern const std::array<const char*, kParameterCount> kParameterTitles;

struct ParameterRow {
    std::string kind;    // "well" or "group"
    std::string name;    // "A1", or the group's name
    std::string type;    // the layout's type of the well or group ("sample", …); "" without a layout
    std::string wells;   // the wells it covers, "A1 A2 A3"
    int points = 0;      // points of the curve the parameters come from
    std::array<std::optional<double>, kParameterCount> values{};
    bool operator==(const ParameterRow&) const = default;
};

struct ParameterTable {
    std::vector<ParameterRow> rows;
    bool operator==(const ParameterTable&) const = default;
};

// "Kind", "Name", "Type", "Wells", "Points", then the parameter titles.
std::vector<std::string> parameterHeader();

// The header and a line per row, tab-separated, LF line ends; numbers as the
// exports write them, an empty field for a parameter not given. A tab or
// line break inside a name becomes a blank.
std::string parameterTsv(const ParameterTable& table);

// The same table as CSV (the series CSV's quoting and numbers).
void writeParameterCsv(const ParameterTable& table, const Sink& sink);

}  // namespace series
