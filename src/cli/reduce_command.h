#pragma once
// The plate layout on the command line: the --layout file read before
// anything is sent to the reader, and `reduce`, which applies it to a read
// that measure --format json saved.
#include <optional>
#include <string>

#include "cli/options.h"
#include "cli/progress.h"
#include "cli/reduction_render.h"

namespace cli {

// The reduction that --layout and --fit ask for; nothing (and `error`
// naming the file, the line and the field) when the file cannot be used.
std::optional<ReductionSetup> loadReductionSetup(const Options& options, std::string& error);

// Reads --input, reduces every read in it and writes the result.
int runReduce(const Options& options, const ReductionSetup& setup, Progress& progress);

}  // namespace cli
