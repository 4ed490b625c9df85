#pragma once
// From a read's values to the lab's answer, as a pure function of the read,
// its layout and the options: the blank's mean taken off every well, the
// replicates of each group summed up, the standard curve fitted and the
// samples' and controls' concentrations read off it.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/curve.h"
#include "analysis/layout.h"
#include "core/read_out.h"

namespace analysis {

struct ReductionOptions {
    std::optional<CurveModel> model;   // nothing: 4PL from 4 standard levels on, else linear
    double cvLimitPercent = 20.0;      // replicates above it are flagged
};

// A concentration read off the curve, or why there is none.
struct Concentration {
    enum class Kind { None, Value, BelowRange, AboveRange };
    Kind kind = Kind::None;
    double value = 0.0;   // times the group's dilution, when Value
};

// "12.5"; "< lowest standard", "> highest standard"; "" for none.
std::string concentrationText(const Concentration& concentration);

struct Blank {
    int n = 0;                     // blank wells with a value
    std::optional<double> mean;    // nothing without blank wells: nothing is taken off
    double sd = 0.0;
};

struct WellResult {
    std::optional<double> corrected;   // the value less the blank; nothing without a value
    bool belowBlank = false;           // corrected below zero (kept negative)
    Concentration concentration;       // samples and controls, with a usable curve
};

struct GroupResult {
    std::string name;
    WellType type = WellType::Sample;
    std::vector<int> wells;                   // in the well order
    int n = 0;                                // wells with a value
    double mean = 0.0, sd = 0.0;              // of the corrected values; sd 0 for n < 2
    std::optional<double> cvPercent;          // n ≥ 2 and a mean other than 0
    bool cvHigh = false;                      // above the limit
    std::optional<double> nominal;            // standards: their concentration
    std::optional<double> recoveryPercent;    // standards: back-fitted / nominal
    double dilution = 1.0;
    Concentration concentration;              // samples, controls: of the mean
    // "cv above limit", "below blank", "outlier", "< lowest standard", …
    std::vector<std::string> flags;
};

struct Reduction {
    Blank blank;
    std::array<WellResult, core::kWells> wells{};
    std::vector<GroupResult> groups;          // in the order of their first well
    std::optional<Curve> curve;               // nothing without standards
    std::string unit;
};

Reduction reduce(const core::ReadOut& read, const Layout& layout, const ReductionOptions& options = {});

// The value a well of the read gives, when it gives a finite one.
std::optional<double> wellValue(const core::ReadOut& read, int well);

}  // namespace analysis
