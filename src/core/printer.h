#pragma once
// Printing a read: the page laid out for paper (title, date, filters,
// shaking, the plate as a grid with lines and headers, the heat map when
// it is on, a footer with the program's version), on a printer chosen in
// the standard print dialog or as a vector PDF file.
#include <string>

#include "core/read_out.h"

namespace ui {

enum class Orientation { Portrait = 0, Landscape = 1 };

struct PrintOptions {
    Orientation orientation = Orientation::Landscape;
    // The page at this share of its natural size, smaller if it would not
    // fit the paper otherwise.
    double scalingFactor = 0.9;
    bool heatMap = false;
};

struct PrintOutcome {
    enum class Status { Printed, Cancelled, Failed };
    Status status = Status::Printed;
    std::string error;   // the reason when Failed

    bool failed() const { return status == Status::Failed; }
};

class Printer {
public:
    virtual ~Printer() = default;
    // Shows the standard print dialog and prints the read's page; returns
    // when the operator has printed or cancelled. Set up to print to a
    // file, writes the page there instead, without a dialog.
    virtual PrintOutcome printResults(const core::ReadOut& read, const PrintOptions& options) = 0;
    // Writes the same page as a PDF file at `path`, replacing it only when
    // complete.
    virtual PrintOutcome exportPdf(const core::ReadOut& read, const PrintOptions& options,
                                   const std::string& path) = 0;
};

}  // namespace ui
