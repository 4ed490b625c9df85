/*
 * Supplies a printer double that notes what it is asked to print, and one fixed set of result
 * texts. A test can choose the printer's outcome and hook in a function that runs during the
 * print. Cells, labels and composed text come from the same few functions, so what is shown,
 * written and compared agrees.
 */
#pragma once
// What the result tests need beyond the memory doubles: a printer that
// prints nothing (an operator who cancels) and a sample result.
#include <functional>
#include <string>
#include <vector>

#include "results/result_text.h"
#include "doubles/memory_windows.h"
#include "core/printer.h"

namespace results_test {

class CancellingPrinter final : public ui::Printer {
public:
    ui::PrintOutcome printResults(const core::ReadOut& read, const ui::PrintOptions& options) override {
        reads.push_back(read);
        this->options = options;
        if (whilePrinting) whilePrinting();
        return outcome;
    }
    // Ignores the path and writes no file; the call is recorded like a print.
    ui::PrintOutcome exportPdf(const core::ReadOut& read, const ui::PrintOptions& options,
                               const std::string&) override {
        return printResults(read, options);
    }
    std::vector<core::ReadOut> reads;
    ui::PrintOptions options{ui::Orientation::Portrait, 0, false};
    ui::PrintOutcome outcome{ui::PrintOutcome::Status::Cancelled, {}};
    std::function<void()> whilePrinting;
};

// A distinct six-character cell text for every well: " 1.037", "-1.074", …
inline std::string sampleCell(int row, int column) {
    // Adding 1000 and cutting the first digit pads to three places: column 0 gives 1037 and "037",
    // column 11 gives 1444 and "444".
    const std::string thousandths = std::to_string(1000 + (column + 1) * 37).substr(1);
    return ((row + column) % 2 ? "-" : " ") + std::to_string(row + 1) + "." + thousandths;
}
inline const std::string kSampleDate = "2024-03-05 14:07:09 ";
inline const std::string kSampleFilter = "Filter: 405";
inline const std::string kSampleReference = "Reference: 620";

inline results::ResultTexts sampleTexts() {
    results::ResultTexts texts;
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c)
            texts.cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = sampleCell(r, c);
    texts.date = kSampleDate;
    texts.measFilter = kSampleFilter;
    texts.refFilter = kSampleReference;
    return texts;
}

inline std::string sampleText(char separator = ' ') {
    return results::composeResultText(sampleTexts(), separator);
}

}  // namespace results_test
