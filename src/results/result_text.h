#pragma once
// The result text: the 96 cell texts row by row, each followed by a
// separator (a blank for the file, a tab for the clipboard), every line
// ending in a carriage return alone, then an empty line and the date, filter
// and reference labels. Texts are taken as they stand.
#include <array>
#include <string>

#include "core/outlets.h"
#include "results/plate_grid.h"

namespace results {

inline constexpr char kFileSeparator = ' ';
inline constexpr char kClipboardSeparator = '\t';

// The texts a result text is made of; cells[r][c] is row r (0 = A), column c + 1.
struct ResultTexts {
    std::array<std::array<std::string, core::kColumns>, core::kRows> cells;
    std::string date;
    std::string measFilter;
    std::string refFilter;
};

// Reads the cells through colArray and the three labels. A cell the lists do
// not reach (before they are built) and a missing label read as empty texts.
ResultTexts readResultTexts(const PlateGrid& grid, const core::Outlets& outlets);

std::string composeResultText(const ResultTexts& texts, char separator);

// composeResultText(readResultTexts(grid, outlets), separator)
std::string buildResultText(const PlateGrid& grid, const core::Outlets& outlets, char separator);

}  // namespace results
