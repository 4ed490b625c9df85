#pragma once
// Reads and layouts made to order for the reduction tests.
#include <functional>
#include <optional>
#include <string>

#include "analysis/layout.h"
#include "core/read_out.h"

namespace analysis_test {

// A read whose wells hold `value(well)` (nothing: no value).
inline core::ReadOut readOf(const std::function<std::optional<double>(int)>& value) {
    core::ReadOut read;
    read.measurementFilter = "450";
    for (int w = 0; w < core::kWells; ++w) {
        const auto v = value(w);
        read.wells[static_cast<size_t>(w)].value = v;
        if (v) read.wells[static_cast<size_t>(w)].text = std::to_string(*v);
    }
    return read;
}

inline int well(const std::string& name) {
    return core::wellIndex(name[0] - 'A', std::stoi(name.substr(1)) - 1);
}

inline void set(analysis::Layout& layout, const std::string& name, analysis::WellType type, std::string group = {},
                std::optional<double> concentration = {}) {
    layout.wells[static_cast<size_t>(well(name))] = {type, std::move(group), concentration};
}

}  // namespace analysis_test
