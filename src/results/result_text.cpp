#include "results/result_text.h"

namespace results {

namespace {

std::string textOf(const ui::TextCell* cell) { return cell ? cell->text() : std::string(); }

}  // namespace

ResultTexts readResultTexts(const PlateGrid& grid, const core::Outlets& outlets) {
    ResultTexts texts;
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c)
            texts.cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = textOf(grid.cell(c, r));
    texts.date = textOf(outlets.Date);
    texts.measFilter = textOf(outlets.MeasFilter);
    texts.refFilter = textOf(outlets.RefFilter);
    return texts;
}

std::string composeResultText(const ResultTexts& texts, char separator) {
    std::string out;
    out.reserve(729);
    for (const auto& row : texts.cells) {
        for (const std::string& value : row) {
            out += value;
            out += separator;
        }
        out += '\r';
    }
    out += '\r';
    out += texts.date;
    out += '\r';
    out += texts.measFilter;
    out += '\r';
    out += texts.refFilter;
    out += '\r';
    return out;
}

std::string buildResultText(const PlateGrid& grid, const core::Outlets& outlets, char separator) {
    return composeResultText(readResultTexts(grid, outlets), separator);
}

}  // namespace results
