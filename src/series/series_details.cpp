/*
 * Supplies the columns that say how a series was read, and the name of the parameters' file.
 * detailHeader and detailFields list the same seven items in the same order and must change
 * together.
 */
#include "series/series_details.h"

#include <algorithm>
#include <cmath>

#include "exports/read_fields.h"

namespace series {

std::vector<std::string> detailHeader() {
    return {"Measurement filter", "Reference filter", "Shaking", "Interval (s)", "Port", "Reader", "Program version"};
}

std::optional<double> readInterval(const Series& series) {
    std::vector<double> steps;
    const core::ReadOut* previous = nullptr;
    for (const core::ReadOut& read : series.reads()) {
        // `previous` stays at the last good read, and the step is divided by the cycles between:
        // cycle 3 at 120 s and cycle 5 at 240 s, with 4 failed, give 60 s.
        if (read.failed) continue;
        if (previous && read.cycle > previous->cycle)
            steps.push_back((read.elapsedSeconds - previous->elapsedSeconds) / (read.cycle - previous->cycle));
        previous = &read;
    }
    if (steps.empty()) return std::nullopt;
    // With an even count this is the upper of the two middle steps: 60 and 62 give 62.
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return std::round(*middle * 10.0) / 10.0;
}

std::vector<std::string> detailFields(const core::ReadOut& read, std::optional<double> interval,
                                      const std::string& programVersion) {
    return {read.measurementFilter,
            read.referenceFilter,
            exports::shakingText(read.shaking),
            interval ? exports::numberText(*interval) : std::string(),
            read.port,
            read.stableName,
            programVersion};
}

std::string parameterCsvPath(const std::string& path) {
    std::string stem = path;
    if (stem.size() >= 4) {
        std::string tail = stem.substr(stem.size() - 4);
        // tolower needs a value in the range of unsigned char; a plain char may be negative.
        std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
        // "run.CSV" gives "run parameters.csv"; a name with another ending keeps it, as in
        // "run.txt parameters.csv".
        if (tail == ".csv") stem.resize(stem.size() - 4);
    }
    return stem + " parameters.csv";
}

}  // namespace series
