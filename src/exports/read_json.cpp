/*
 * Builds the JSON object of one read as text, member by member: the read's settings and times
 * first, then an array with an object per well, then whatever members the caller adds. Strings go
 * through jsonString(); well values are taken from the displayed text, so the JSON shows the same
 * digits as that text.
 */
#include "exports/read_json.h"

#include <cmath>

#include "core/iso_time.h"
#include "core/plate.h"
#include "exports/json_text.h"
#include "exports/read_fields.h"

namespace exports {

namespace {

std::string trimmed(const std::string& text) {
    const size_t a = text.find_first_not_of(' ');
    // Text of nothing but spaces gives "". Otherwise "  1.037 " has its first character at 2 and
    // its last at 6, so 5 characters are kept.
    if (a == std::string::npos) return {};
    return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// A moment of the read in the local time it was taken in; "" when unknown.
std::string timeOf(std::chrono::system_clock::time_point at, const core::ReadOut& read) {
    if (at == std::chrono::system_clock::time_point{}) return {};
    return core::isoTime(at, read.utcOffsetSeconds);
}

}  // namespace

std::string shownValue(const core::WellReading& well) {
    // The stored value decides whether there is anything to show, the text how it looks. The empty
    // result becomes null in readJson().
    if (!well.value || !std::isfinite(*well.value)) return {};
    return trimmed(well.text);
}

std::string readJson(const core::ReadOut& readOut, bool withId, const std::string& moreMembers) {
    std::string out = "{\n";
    if (withId) out += "  \"id\": " + jsonString(readOut.id) + ",\n";
    // Cycles count from 1 in a series; at 0 both members are left out rather than written as null.
    if (readOut.cycle > 0) {
        out += "  \"cycle\": " + std::to_string(readOut.cycle) + ",\n";
        out += "  \"elapsedSeconds\": " + secondsText(readOut.elapsedSeconds) + ",\n";
    }
    out += "  \"measurementFilter\": " + jsonString(readOut.measurementFilter) + ",\n";
    out += "  \"referenceFilter\": " +
           (readOut.referenceFilter.empty() ? std::string("null") : jsonString(readOut.referenceFilter)) + ",\n";
    // Only an empty mode gives null here; a mode with 0 seconds is still written as an object,
    // unlike in shakingText().
    out += "  \"shaking\": " +
           (readOut.shaking.mode.empty()
                ? std::string("null")
                : "{\"mode\": " + jsonString(readOut.shaking.mode) +
                      ", \"seconds\": " + std::to_string(readOut.shaking.seconds) + "}") +
           ",\n";
    out += "  \"started\": " + jsonString(timeOf(readOut.started, readOut)) + ",\n";
    out += "  \"arrived\": " + jsonString(timeOf(readOut.arrived, readOut)) + ",\n";
    out += "  \"date\": " + jsonString(readOut.dateLabel) + ",\n";
    out += "  \"port\": " + jsonString(readOut.port) + ",\n";
    out += "  \"stableName\": " + jsonString(readOut.stableName) + ",\n";
    out += "  \"wells\": [\n";
    for (int i = 0; i < core::kWells; ++i) {
        const core::WellReading& w = readOut.wells[static_cast<size_t>(i)];
        const std::string value = shownValue(w);
        // Row and column indexes start at 0: row 0, column 0 is written as "A" and 1. The value
        // goes in unquoted as a number, while "text" keeps the untrimmed display text.
        out += "    {\"well\": " + jsonString(core::wellName(core::wellRow(i), core::wellColumn(i))) +
               ", \"row\": " + jsonString(std::string(1, static_cast<char>('A' + core::wellRow(i)))) +
               ", \"column\": " + std::to_string(core::wellColumn(i) + 1) +
               ", \"value\": " + (value.empty() ? std::string("null") : value) +
               ", \"text\": " + jsonString(w.text);
        // Counts the read does not have are omitted, not written as null.
        if (w.measurement) out += ", \"measurement\": " + std::to_string(*w.measurement);
        if (w.reference) out += ", \"reference\": " + std::to_string(*w.reference);
        // JSON allows no comma after the last element.
        out += i + 1 < core::kWells ? "},\n" : "}\n";
    }
    out += "  ]";
    // Inserted as it stands after the array, so text that is not empty must bring its own leading
    // comma and be complete, escaped members.
    out += moreMembers;
    out += "\n}\n";
    return out;
}

}  // namespace exports
