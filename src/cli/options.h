#pragma once
// The command line of platereader-cli: subcommands, options, and the
// one-line message for an argument that is not allowed.
#include <QStringList>
#include <optional>
#include <string>

#include "analysis/curve.h"

#include "cli/read_out_render.h"
#include "cli/session.h"

namespace cli {

struct Options {
    std::string command;   // ports, filters, measure, reduce, plate, calibrate
    std::string port;      // --port PATH: skip discovery
    bool quiet = false;
    bool verbose = false;
    MeasureSetup setup;
    Format format = Format::Csv;
    std::string output;    // "" for standard output
    int repeat = 0;        // --repeat N: N reads in a series; 0 for one read
    int every = 0;         // --every SECONDS: from the start of one read to the next
    bool plateIn = false;
    std::string layoutFile;                    // --layout FILE (measure, reduce)
    std::optional<analysis::CurveModel> fit;   // --fit linear|4pl|5pl; nothing: by the standards
    std::string input;                         // reduce: --input READ.json
};

enum class ParseOutcome { Run, Help, Version, Error };

// `arguments` includes the program name. On Error, `error` names the
// argument and what is allowed.
ParseOutcome parseOptions(const QStringList& arguments, Options& options, std::string& error);

std::string helpText();

// Whether a file can be written at `path`: its folder exists and may be
// written to, and an existing file there is a regular file that may be.
bool outputWritable(const std::string& path, std::string& reason);

}  // namespace cli
