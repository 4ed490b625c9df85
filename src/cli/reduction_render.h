#pragma once
// What a plate layout adds to the command line's output: per well its type,
// group, blank-corrected value and concentration in csv-long; the layout and
// the reduction (blank, curve, groups, wells) as members of the json object.
#include <string>
#include <vector>

#include "analysis/layout.h"
#include "analysis/reduction.h"
#include "cli/read_out_render.h"

namespace cli {

// The columns csv-long gains: type,group,blank_corrected,concentration.
std::vector<std::string> layoutCsvLongColumns();

struct ReductionSetup {
    analysis::Layout layout;
    std::string layoutText;   // the layout as layout file text, as the archive keeps it
    analysis::ReductionOptions options;
};

Additions reductionAdditions(const core::ReadOut& readOut, const ReductionSetup& setup);

// The two json members on their own: "layout" and "reduction".
std::string layoutJson(const analysis::Layout& layout);
std::string reductionJson(const analysis::Reduction& reduction);

}  // namespace cli
