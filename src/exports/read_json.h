#pragma once
// A read as a JSON object: its cycle and time in a series when it belongs
// to one, the filters, shaking, times (UTC), port and adapter, then the 96
// wells with value (as the cell shows it), cell text and raw counts.
#include <string>

#include "core/read_out.h"

namespace exports {

// The object, ending in a line feed; with `withId` the read's id first
// (archived reads; a fresh read's output is the same with or without an
// archive). `moreMembers` (each ",\n  \"name\": value") follow the wells.
std::string readJson(const core::ReadOut& read, bool withId = false, const std::string& moreMembers = {});

// The value as the cell shows it ("0.123" of " 0.123"), or "" when the well
// has no finite value.
std::string shownValue(const core::WellReading& well);

}  // namespace exports
