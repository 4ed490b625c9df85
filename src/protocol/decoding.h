#pragma once
// Turning the reader's data replies into what the operator sees.
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/outlets.h"
#include "results/plate_grid.h"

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

// The 96 cell texts, [column][row].
using CellTexts = std::array<std::array<std::string, core::kRows>, core::kColumns>;

std::optional<CellTexts> parseSingleReadout(std::string_view buffer);
std::optional<CellTexts> parseDualReadout(std::string_view buffer);

// "yyyy-MM-dd HH:mm:ss " in local time: 20 characters.
std::string dateStamp(std::chrono::system_clock::time_point when);

// Applies a filter reply: the list entry, the button title and both pop-ups
// rebuilt from the whole list. WLbuttons is rebuilt from the six buttons.
void applyFilterReply(const FilterReply& reply, const core::Outlets& outlets,
                      std::array<std::string, 6>& wavelengths, std::vector<ui::Button*>& WLbuttons);

// Writes a decoded read-out: date, the two labels, then the cells through
// the column lists.
void applyReadout(const CellTexts& cells, std::chrono::system_clock::time_point when,
                  const core::Outlets& outlets, const results::PlateGrid& grid);

}  // namespace protocol
