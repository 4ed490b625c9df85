#pragma once
#include <string>
#include <vector>

namespace ui {

enum class Orientation { Portrait = 0, Landscape = 1 };

// What the printed results page holds: the 96 cell texts by row and column,
// the date and the two filter labels.
struct ResultsPage {
    std::vector<std::vector<std::string>> rows;   // 8 rows of 12 texts
    std::string date;
    std::string measFilter;
    std::string refFilter;
};

class Printer {
public:
    virtual ~Printer() = default;
    // Shows the standard print dialog and prints the results view; returns
    // when the operator has printed or cancelled.
    virtual void printResults(const ResultsPage& page, Orientation orientation,
                              double scalingFactor) = 0;
};

}  // namespace ui
