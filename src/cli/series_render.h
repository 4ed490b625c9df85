#pragma once
// Repeated reads written as they come: a header, one piece per read and a
// footer, so that what has been read is complete output at every point.
// csv and csv-long gain the cycle (and the time since the series began) in
// front of every line; json becomes an array of reads; asm one document
// with a plate reader document per read.
#include <functional>
#include <string>
#include <vector>

#include "cli/read_out_render.h"
#include "core/read_out.h"
#include "exports/asm_json.h"

namespace cli {

class SeriesRender {
public:
    SeriesRender(Format format, bool series) : format_(format), series_(series) {}

    // What each read's output gains (a layout's columns and members);
    // `csvLongColumns` names the columns the csv-long header line gains.
    using AdditionsOf = std::function<Additions(const core::ReadOut&)>;
    void setAdditions(AdditionsOf additions, std::vector<std::string> csvLongColumns) {
        additions_ = std::move(additions);
        csvLongColumns_ = std::move(csvLongColumns);
    }

    // Everything up to and including this read; the first call brings the header.
    std::string next(const core::ReadOut& readOut);
    // What closes the output; "" when nothing was written.
    std::string footer() const;

private:
    std::string header() const;

    Format format_;
    bool series_;
    AdditionsOf additions_;
    std::vector<std::string> csvLongColumns_;
    bool started_ = false;
    exports::AsmWriter asm_;   // asm: one document, a plate reader document per read
};

}  // namespace cli
