#pragma once
// Turning the reader's data replies into what the operator sees.
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/outlets.h"
#include "core/read_out.h"

namespace protocol {

// A decimal integer (optional sign, digits, within 64 bits) of 8 or more.
bool isUsableWavelength(std::string_view text);

struct FilterReply {
    int position = 0;        // 1 … 6
    std::string wavelength;  // three characters, as sent
};

// Fields are counted from where the reply's marker starts in the buffer,
// so text left before it cannot shift them.
std::optional<FilterReply> parseFilterReply(std::string_view buffer);

// The wells of a read-out: raw counts, values and cell texts, and the
// reply from its marker on as `raw`. Nothing when a field is missing or
// not a number. The run's settings, times and labels are the caller's.
std::optional<core::ReadOut> decodeSingleReadout(std::string_view buffer);
std::optional<core::ReadOut> decodeDualReadout(std::string_view buffer);

// "yyyy-MM-dd HH:mm:ss " in local time: 20 characters.
std::string dateStamp(std::chrono::system_clock::time_point when);

// Applies a filter reply: the list entry, the button title and both pop-ups
// rebuilt from the whole list. WLbuttons is rebuilt from the six buttons.
void applyFilterReply(const FilterReply& reply, const core::Outlets& outlets,
                      std::array<std::string, 6>& wavelengths, std::vector<ui::Button*>& WLbuttons);

}  // namespace protocol
