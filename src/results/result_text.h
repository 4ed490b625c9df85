#pragma once
// The result text: the 96 cell texts row by row, each followed by a
// separator (a blank for the file, a tab for the clipboard), every line
// ending in a carriage return alone, then an empty line and the date, filter
// and reference labels. Texts are taken as they stand.
#include <array>
#include <string>

#include "core/read_out.h"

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

// The cell texts and labels of a read.
ResultTexts resultTexts(const core::ReadOut& read);

// A read made of the texts of a result file: cell texts, values where a
// cell text is a number, the labels and the filters they name.
core::ReadOut readOutFromTexts(const ResultTexts& texts);

std::string composeResultText(const ResultTexts& texts, char separator);

// composeResultText(resultTexts(read), separator)
std::string buildResultText(const core::ReadOut& read, char separator);

}  // namespace results
