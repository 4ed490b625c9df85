/*
 * Loads a plate layout and applies it to saved reads. The layout is parsed into a setup first; the
 * reduce run then reads the JSON, renders each read with its reduction and writes the joined text
 * to standard output or a file. Trouble with the input ends in kBadArguments, trouble with the
 * output in kOutputNotWritable, each with a message that names the option concerned.
 */
#include "cli/reduce_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/layout_file.h"
#include "cli/exit_codes.h"
#include "cli/read_json.h"
#include "cli/series_render.h"
#include "qtcore/qt_files.h"

namespace cli {

namespace {

// A regular file of at most `limit` bytes, whole.
bool readFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
    qtcore::QtFiles files;
    ui::FileRead read = files.read(path, limit);
    if (!read.ok) {
        error = read.error;
        return false;
    }
    // A file of exactly `limit` bytes passes. The message counts in whole MiB, so a limit should
    // be a multiple of 1024 * 1024.
    if (read.bytes.size() > limit) {
        error = "larger than " + std::to_string(limit / (1024 * 1024)) + " MiB";
        return false;
    }
    bytes = std::move(read.bytes);
    return true;
}

constexpr size_t kLayoutLimit = 1024 * 1024;          // a full plate's layout is a few KiB
constexpr size_t kReadsLimit = 256 * 1024 * 1024;     // a long series in json

}  // namespace

std::optional<ReductionSetup> loadReductionSetup(const Options& options, std::string& error) {
    std::string bytes, reason;
    if (!readFile(options.layoutFile, kLayoutLimit, bytes, reason)) {
        error = "--layout: " + options.layoutFile + " cannot be read: " + reason;
        return std::nullopt;
    }
    analysis::LayoutParse parsed = analysis::parseLayout(bytes);
    // The parser signals failure by an absent layout, so this test has to come before the layout
    // is moved out below.
    if (!parsed.layout) {
        error = "--layout: " + options.layoutFile + ": " + parsed.error;
        return std::nullopt;
    }
    ReductionSetup setup;
    setup.layout = std::move(*parsed.layout);
    setup.options.model = options.fit;
    return setup;
}

int runReduce(const Options& options, const ReductionSetup& setup, Progress& progress) {
    std::string bytes, reason;
    if (!readFile(options.input, kReadsLimit, bytes, reason)) {
        progress.message("--input: " + options.input + " cannot be read: " + reason);
        return kBadArguments;
    }
    const JsonReads reads = readOutsFromJson(bytes);
    // No reads means failure here, an empty array included, and reads.error then holds the reason.
    if (reads.reads.empty()) {
        progress.message("--input: " + options.input + ": " + reads.error);
        return kBadArguments;
    }
    SeriesRender render(options.format, reads.series);
    // This has to come before the first next(), which writes the header with these column names.
    // The callback holds `setup` by reference and runs only inside the loop below.
    render.setAdditions([&setup](const core::ReadOut& read) { return reductionAdditions(read, setup); },
                        kLayoutCsvLongColumns);
    // All output is collected before the first byte is written.
    std::string out;
    for (const core::ReadOut& read : reads.reads) out += render.next(read);
    out += render.footer();
    if (options.output.empty()) {
        // fwrite() may only fill the stream's buffer, so a full disk can show up as late as the
        // flush. Success needs both.
        if (std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0) return kSuccess;
        progress.message(std::string("standard output could not be written: ") + std::strerror(errno));
        return kOutputNotWritable;
    }
    qtcore::QtFiles files;
    const ui::FileWrite written = files.writeAtomically(options.output, out);
    if (written.ok) return kSuccess;
    progress.message("--output: " + options.output + " could not be written (" + written.error + ")");
    return kOutputNotWritable;
}

}  // namespace cli
