/*
 * Reduces a read by its layout to blank-corrected values, group statistics and concentrations.
 * reduce builds its result in a fixed order, as each step reads what the one before stored: the
 * blank mean, the corrected wells, the groups, the standard curve, then the concentrations read
 * off it. A well without a usable value keeps `corrected` unset, and the later steps pass it over.
 * Without a standard in the layout the work ends before the fit and no curve is set.
 */
#include "analysis/reduction.h"

#include <cmath>
#include <map>
#include <set>

#include "analysis/layout_file.h"

namespace analysis {

namespace {

struct MeanSd {
    double mean = 0.0, sd = 0.0;
};

MeanSd meanSd(const std::vector<double>& values) {
    MeanSd out;
    if (values.empty()) return out;
    for (double v : values) out.mean += v;
    out.mean /= static_cast<double>(values.size());
    if (values.size() < 2) return out;
    double ss = 0;
    for (double v : values) ss += (v - out.mean) * (v - out.mean);
    // The sample SD, divided by n - 1: for 1.0 and 1.2 the mean is 1.1, the squares sum to 0.02
    // and the SD is about 0.141. A single value keeps SD 0, so callers look at the count to tell
    // that from a true 0.
    out.sd = std::sqrt(ss / static_cast<double>(values.size() - 1));
    return out;
}

Concentration readOff(const Curve& curve, double response, double dilution) {
    Concentration out;
    if (!curve.ok || !std::isfinite(response)) return out;
    // The curve works on the concentration in the well; the dilution is applied afterwards, so 15
    // read off at a factor of 10 gives 150. A response the curve cannot place gets no number, just
    // the side it lies on.
    if (const auto x = curve.concentration(response)) {
        out.kind = Concentration::Kind::Value;
        out.value = *x * dilution;
    } else {
        out.kind = curve.aboveRange(response) ? Concentration::Kind::AboveRange : Concentration::Kind::BelowRange;
    }
    return out;
}

std::string wellText(int well) { return core::wellName(core::wellRow(well), core::wellColumn(well)); }

}  // namespace

std::string concentrationText(const Concentration& concentration) {
    switch (concentration.kind) {
    case Concentration::Kind::None: return {};
    case Concentration::Kind::Value: return plainNumberText(concentration.value);
    case Concentration::Kind::BelowRange: return "< lowest standard";
    case Concentration::Kind::AboveRange: return "> highest standard";
    }
    return {};
}

std::optional<double> wellValue(const core::ReadOut& read, int well) {
    // A failed read counts as having no values at all, whatever its wells hold.
    if (read.failed) return std::nullopt;
    const auto& v = read.wells[static_cast<size_t>(well)].value;
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return *v;
}

Reduction reduce(const core::ReadOut& read, const Layout& layout, const ReductionOptions& options) {
    Reduction out;
    out.unit = layout.unit;

    // The blank: the mean of the blank wells (a dual read's values are
    // already the difference of its two filters).
    std::vector<double> blanks;
    for (int w = 0; w < core::kWells; ++w)
        if (layout.wells[static_cast<size_t>(w)].type == WellType::Blank)
            if (const auto v = wellValue(read, w)) blanks.push_back(*v);
    if (!blanks.empty()) {
        const MeanSd b = meanSd(blanks);
        out.blank = {static_cast<int>(blanks.size()), b.mean, b.sd};
    }
    // Without a usable blank nothing is taken off, and the corrected value equals the raw one.
    const double blank = out.blank.mean.value_or(0.0);
    for (int w = 0; w < core::kWells; ++w) {
        if (layout.wells[static_cast<size_t>(w)].type == WellType::Empty) continue;
        if (const auto v = wellValue(read, w)) {
            WellResult& result = out.wells[static_cast<size_t>(w)];
            result.corrected = *v - blank;
            result.belowBlank = *result.corrected < 0;
        }
    }

    // Groups in the order of their first well; a name used for two types
    // makes two groups.
    std::map<std::pair<WellType, std::string>, size_t> index;
    for (int w = 0; w < core::kWells; ++w) {
        const WellRole& role = layout.wells[static_cast<size_t>(w)];
        if (role.type == WellType::Empty) continue;
        const auto key = std::make_pair(role.type, groupKey(layout, w));
        // The map holds positions in out.groups, not pointers, because the vector may move its
        // elements as it grows. The size passed in is the position the new group takes.
        auto [at, added] = index.emplace(key, out.groups.size());
        if (added) {
            GroupResult group;
            group.name = key.second;
            group.type = role.type;
            group.dilution = (role.type == WellType::Sample || role.type == WellType::Control)
                                 ? layout.dilution(role.group)
                                 : 1.0;
            out.groups.push_back(std::move(group));
        }
        GroupResult& group = out.groups[at->second];
        group.wells.push_back(w);
        // The first concentration found in the group becomes its nominal value. The curve further
        // down uses each well's own concentration instead.
        if (role.type == WellType::Standard && !group.nominal) group.nominal = role.concentration;
    }
    for (GroupResult& group : out.groups) {
        std::vector<double> values;
        bool below = false;
        for (int w : group.wells) {
            const WellResult& result = out.wells[static_cast<size_t>(w)];
            if (!result.corrected) continue;
            values.push_back(*result.corrected);
            // Blank wells scatter around their own mean, so some normally lie below it; for them
            // that is not worth a flag.
            below = below || (result.belowBlank && group.type != WellType::Blank);
        }
        group.n = static_cast<int>(values.size());
        const MeanSd m = meanSd(values);
        group.mean = m.mean;
        group.sd = m.sd;
        // The CV is taken on the corrected mean, so a large blank raises it while the SD stays the
        // same: 0.141 on a mean of 1.1 is about 12.9 %. The absolute value keeps it positive for a
        // negative mean, and a mean of 0 gives none.
        if (group.n >= 2 && m.mean != 0) {
            group.cvPercent = 100.0 * m.sd / std::abs(m.mean);
            group.cvHigh = *group.cvPercent > options.cvLimitPercent;
            if (group.cvHigh) group.flags.push_back("cv above limit");
        }
        if (below) group.flags.push_back("below blank");
        if (group.n == 0) group.flags.push_back("no values");
    }

    // The standard curve over every standard well with a value.
    std::vector<StandardPoint> points;
    // Runs parallel to `points`, so that a weight from the fit can be traced back to its well.
    std::vector<int> pointWells;
    std::set<double> levels;
    for (int w = 0; w < core::kWells; ++w) {
        const WellRole& role = layout.wells[static_cast<size_t>(w)];
        const WellResult& result = out.wells[static_cast<size_t>(w)];
        if (role.type != WellType::Standard || !role.concentration || !result.corrected) continue;
        points.push_back({*role.concentration, *result.corrected});
        pointWells.push_back(w);
        levels.insert(*role.concentration);
    }
    // Asks whether the layout names standards, not whether they have values: if none of them was
    // usable, the fit is still called, with an empty list of points.
    bool anyStandard = false;
    for (const WellRole& role : layout.wells) anyStandard = anyStandard || role.type == WellType::Standard;
    if (!anyStandard) return out;
    // Distinct concentrations are counted, not wells: three levels in duplicate are six points but
    // still get the straight line, and four levels get the four-parameter curve. A model set in
    // the options overrides this.
    const CurveModel model =
        options.model.value_or(levels.size() >= 4 ? CurveModel::FourPL : CurveModel::Linear);
    out.curve = fitCurve(points, model);
    const Curve& curve = *out.curve;

    std::map<int, double> weightOf;
    // Bounded by both lengths, so a fit that returns fewer weights leaves the remaining wells
    // without one, and they are not called outliers.
    for (size_t i = 0; i < pointWells.size() && i < curve.weights.size(); ++i) weightOf[pointWells[i]] = curve.weights[i];
    for (GroupResult& group : out.groups) {
        if (group.type == WellType::Standard) {
            for (int w : group.wells)
                if (weightOf.count(w) && weightOf[w] < 0.5) group.flags.push_back("outlier " + wellText(w));
            if (!curve.ok || group.n == 0 || !group.nominal) continue;
            // Recovery reads the standard's own mean back through the curve, without a dilution:
            // 190 for a nominal 200 is 95 %. A zero standard gets no recovery, as it would mean
            // dividing by 0.
            const Concentration back = readOff(curve, group.mean, 1.0);
            if (back.kind == Concentration::Kind::Value && *group.nominal > 0)
                group.recoveryPercent = 100.0 * back.value / *group.nominal;
            else if (back.kind != Concentration::Kind::Value)
                group.flags.push_back(concentrationText(back));   // beyond the fitted curve's own ends
            continue;
        }
        if (group.type != WellType::Sample && group.type != WellType::Control) continue;
        if (!curve.ok) {
            group.flags.push_back("no curve");
            continue;
        }
        for (int w : group.wells) {
            WellResult& result = out.wells[static_cast<size_t>(w)];
            if (result.corrected) result.concentration = readOff(curve, *result.corrected, group.dilution);
        }
        if (group.n == 0) continue;
        // The group is read off at its mean response, not averaged from the wells' concentrations;
        // on a bent curve the two differ. It also lets a group have a value when one of its wells
        // lies out of range.
        group.concentration = readOff(curve, group.mean, group.dilution);
        if (group.concentration.kind == Concentration::Kind::BelowRange ||
            group.concentration.kind == Concentration::Kind::AboveRange)
            group.flags.push_back(concentrationText(group.concentration));
    }
    return out;
}

}  // namespace analysis
