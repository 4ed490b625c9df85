/*
 * Converts between a read and the text form used for files and the clipboard. Going out, the cell
 * texts and labels are collected and joined with the chosen separator; coming back, a read is
 * rebuilt from the cut texts, with numbers and filter names worked out from them. Cell texts are
 * kept even where no number can be found.
 */
#include "results/result_text.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace results {

namespace {

// " 1.234" → 1.234; nothing for a text that is not a number.
std::optional<double> numberIn(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(' ');
    double value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars ignores the locale, so the decimal sign is a point in every language. It must use
    // up the whole text: "1.2x" stops at the x and gives nothing.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// "Filter: 450" → "450"; "" when the label has another form.
std::string afterPrefix(const std::string& label, std::string_view prefix) {
    // A label shorter than the prefix compares unequal too, so substr is reached only with the
    // prefix present.
    if (label.compare(0, prefix.size(), prefix) != 0) return {};
    std::string rest = label.substr(prefix.size());
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    return rest;
}

}  // namespace

ResultTexts resultTexts(const core::ReadOut& read) {
    ResultTexts texts;
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c)
            texts.cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = read.well(r, c).text;
    texts.date = read.dateLabel;
    texts.measFilter = read.filterLabel;
    texts.refFilter = read.referenceLabel;
    return texts;
}

core::ReadOut readOutFromTexts(const ResultTexts& texts) {
    core::ReadOut read;
    read.source = core::ReadOut::Source::File;
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) {
            core::WellReading& well = read.well(r, c);
            well.text = texts.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            well.value = numberIn(well.text);
        }
    read.dateLabel = texts.date;
    read.filterLabel = texts.measFilter;
    read.referenceLabel = texts.refFilter;
    read.measurementFilter = afterPrefix(texts.measFilter, "Filter: ");
    read.referenceFilter = afterPrefix(texts.refFilter, "Reference: ");
    // "Reference: ---" stands for no reference filter, which a read expresses as an empty name.
    if (read.referenceFilter == "---") read.referenceFilter.clear();
    return read;
}

std::string composeResultText(const ResultTexts& texts, char separator) {
    std::string out;
    // Eight rows of 12 * 7 + 1 = 85 make 680; the empty line, the labels of 20, 11 and 14 and
    // their three returns add 49. Nothing is padded: a text of another length shifts all later
    // fields away from the positions parseResultFile cuts at.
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

std::string buildResultText(const core::ReadOut& read, char separator) {
    return composeResultText(resultTexts(read), separator);
}

}  // namespace results
