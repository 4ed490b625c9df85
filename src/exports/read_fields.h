#pragma once
// The fields of a read as the exports write them, the same whatever the
// locale: numbers with "." and the shortest text that reads back to the
// same value, times in ISO 8601 with the offset.
#include <chrono>
#include <optional>
#include <string>

#include "core/read_out.h"

namespace exports {

// Why a read cannot be exported as values, or nothing when it can.
std::optional<std::string> refusal(const core::ReadOut& read);

// "1.037", "-0.5", "12"; "" for a value that is not finite.
std::string numberText(double value);
std::string numberText(int value);

// The read-out's arrival as "2024-03-05T14:07:09+01:00". A read without
// an arrival time (one loaded from a result file) gives its date label as
// "2024-03-05T14:07:09" (no offset known), or "".
std::string isoTime(const core::ReadOut& read);

// "12.345": seconds with three decimals.
std::string secondsText(double seconds);

// "Measurement 2024-03-05 14-07-09" + extension (e.g. ".csv"), from the
// arrival time or the date label; "Measurement" + extension without either.
std::string suggestedName(const core::ReadOut& read, const std::string& extension);

// "medium, 10 s", or "none".
std::string shakingText(const core::Shaking& shaking);

// The label to name a read by in a message: its date, else its id.
std::string readName(const core::ReadOut& read);

}  // namespace exports
