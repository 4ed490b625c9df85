#pragma once
// An ELISA plate made to order, with the layout it follows: blanks in A1 and
// B1, eight standard levels (1000 ng/mL halved down the rows) in columns 2
// and 3, four samples in duplicate in columns 4 and 5, one of them diluted
// 1:10. The wells follow a known four-parameter logistic curve over the blank.
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/layout.h"
#include "analysis/layout_file.h"
#include "core/read_out.h"

namespace layout_plate {

inline constexpr double kBlank = 0.05;
inline double response(double x) {   // a = 0, b = 1.2, c = 60, d = 2.5
    return 2.5 + (0.0 - 2.5) / (1.0 + std::pow(x / 60.0, 1.2));
}
inline constexpr double kSampleTruth[] = {40.0, 150.0, 8.0, 300.0};   // before dilution

inline analysis::Layout layout() {
    analysis::Layout layout;
    layout.unit = "ng/mL";
    auto set = [&](int row, int column, analysis::WellType type, std::string group, std::optional<double> c = {}) {
        layout.wells[static_cast<size_t>(core::wellIndex(row, column))] = {type, std::move(group), c};
    };
    set(0, 0, analysis::WellType::Blank, "blank");
    set(1, 0, analysis::WellType::Blank, "blank");
    for (int level = 0; level < 8; ++level)
        for (int column : {1, 2})
            set(level, column, analysis::WellType::Standard, "S" + std::to_string(level + 1),
                1000.0 / std::pow(2.0, level));
    for (int sample = 0; sample < 4; ++sample)
        for (int column : {3, 4}) set(sample, column, analysis::WellType::Sample, "P" + std::to_string(sample + 1));
    layout.dilutions["P4"] = 10.0;
    return layout;
}

inline core::ReadOut read() {
    const analysis::Layout plan = layout();
    core::ReadOut read;
    read.id = "11111111-2222-4333-8444-555555555555";
    read.measurementFilter = "450";
    read.dateLabel = "2024-03-05 14:07:09 ";
    read.filterLabel = "Filter: 450";
    read.referenceLabel = "Reference: ";
    read.arrived = std::chrono::sys_days{std::chrono::March / 5 / 2024} + std::chrono::hours(13) +
                   std::chrono::minutes(7) + std::chrono::seconds(9);
    for (int w = 0; w < core::kWells; ++w) {
        const analysis::WellRole& role = plan.wells[static_cast<size_t>(w)];
        double value = 0.5;
        if (role.type == analysis::WellType::Blank) value = kBlank;
        if (role.type == analysis::WellType::Standard) value = kBlank + response(*role.concentration);
        if (role.type == analysis::WellType::Sample) {
            const int sample = role.group[1] - '1';
            value = kBlank + response(kSampleTruth[sample]);
        }
        core::WellReading& well = read.wells[static_cast<size_t>(w)];
        well.value = value;
        well.measurement = static_cast<int>(value * 1000);
        char text[16];
        std::snprintf(text, sizeof text, "%6.3f", value);
        well.text = text;
    }
    read.layout = analysis::layoutText(plan);
    return read;
}

}  // namespace layout_plate
