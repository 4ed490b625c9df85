#pragma once
// Reads back what `measure --format json` wrote: one read (an object) or a
// series (an array of them), so that a saved read can be reduced again
// without a reader.
#include <string>
#include <vector>

#include "core/read_out.h"

namespace cli {

struct JsonReads {
    std::vector<core::ReadOut> reads;
    bool series = false;    // the input was an array
    std::string error;      // what is wrong, when `reads` is empty
};

JsonReads readOutsFromJson(const std::string& bytes);

}  // namespace cli
