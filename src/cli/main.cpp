// platereader-cli: the reader from a shell, a script or a robot. The same
// controller and serial link as the window, on Qt Core only.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <unistd.h>

#include "app/run_variables.h"
#include "cli/archive_commands.h"
#include "cli/archive_options.h"
#include "cli/archive_seam.h"
#include "core/uuid.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/port_probe.h"
#include "cli/progress.h"
#include "cli/read_out_render.h"
#include "cli/reduce_command.h"
#include "cli/series_render.h"
#include "cli/session.h"
#include "link/reader_choice.h"
#include "core/system_files.h"
#include "serial_qt/qt_port_registry.h"
#include "qtcore/qt_settings_store.h"

namespace {

int signalPipe[2] = {-1, -1};

// Only the self-pipe here: the event loop reads it.
extern "C" void onSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

bool installSignalPipe() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A closed terminal ends the run as SIGTERM does: after the current step.
    ::sigaction(SIGHUP, &action, nullptr);
    // A closed pipe on standard output is an output that could not be written.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

bool writeAll(std::FILE* out, const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return false;
    return std::fflush(out) == 0;
}

// Where the values go: standard output, piece by piece as the reads come,
// or the file, replaced by everything read so far after every read.
class Output {
public:
    Output(const cli::Options& options, cli::Progress& progress, const std::optional<cli::ReductionSetup>& reduction)
        : options_(options), progress_(progress), render_(options.format, options.repeat > 0) {
        if (reduction)
            render_.setAdditions([&reduction](const core::ReadOut& read) { return cli::reductionAdditions(read, *reduction); },
                                 cli::layoutCsvLongColumns());
    }

    int add(const core::ReadOut& readOut) { return put(render_.next(readOut)); }
    // A file already holds the footer (it is rewritten whole after every
    // read); standard output gets it now.
    int close() {
        if (!options_.output.empty() && !failed_) return cli::kSuccess;
        return put(render_.footer());
    }

private:
    int put(const std::string& piece) {
        // A file is only made once there is something to put in it.
        if (piece.empty() && (options_.output.empty() || failed_ || written_.empty())) return cli::kSuccess;
        if (options_.output.empty() || failed_) {
            if (writeAll(stdout, piece)) return failed_ ? cli::kOutputNotWritable : cli::kSuccess;
            progress_.message(std::string("standard output could not be written: ") + std::strerror(errno));
            return cli::kOutputNotWritable;
        }
        written_ += piece;
        core::SystemFiles files;
        const ui::FileWrite result = files.writeAtomically(options_.output, written_ + render_.footer());
        if (result.ok) return cli::kSuccess;
        // Nothing lost: what was read goes to standard output instead.
        failed_ = true;
        progress_.message("--output: " + options_.output + " could not be written (" + result.error +
                          "); the values follow on standard output");
        writeAll(stdout, written_);
        return cli::kOutputNotWritable;
    }

    const cli::Options& options_;
    cli::Progress& progress_;
    cli::SeriesRender render_;
    std::string written_;
    bool failed_ = false;
};

int worst(int status, int other) { return status != cli::kSuccess ? status : other; }

int runMeasure(cli::Session& session, const cli::Options& options, cli::Progress& progress,
               const std::optional<cli::ReductionSetup>& reduction, cli::ReadOutArchive* archive) {
    const auto usable = session.usableFilters();
    for (const std::string* wanted : {&options.setup.filter, &options.setup.reference}) {
        if (wanted->empty()) continue;
        if (std::find(usable.begin(), usable.end(), *wanted) != usable.end()) continue;
        std::string have;
        for (const std::string& f : usable) have += (have.empty() ? "" : ", ") + f;
        progress.message(std::string(wanted == &options.setup.filter ? "--filter" : "--reference") +
                         ": the reader has no " + *wanted + " nm filter; it has " + (have.empty() ? "none" : have));
        return cli::kBadArguments;
    }
    Output output(options, progress, reduction);
    const int reads = std::max(1, options.repeat);
    // Reads are due from the first one's beginning, on the steady clock: a
    // step of the wall clock moves no read. Elapsed times count from the
    // first read's Start.
    std::optional<std::chrono::steady_clock::time_point> seriesStart;
    std::optional<std::chrono::steady_clock::time_point> firstStart;
    std::string seriesId;
    int status = cli::kSuccess;
    int outputStatus = cli::kSuccess;
    int archiveStatus = cli::kSuccess;
    for (int cycle = 1; cycle <= reads; ++cycle) {
        if (cycle > 1) {
            progress.step("read " + std::to_string(cycle) + " of " + std::to_string(reads) + " waits");
            if (const auto stopped = session.idleUntil(*seriesStart + std::chrono::seconds(options.every) * (cycle - 1))) {
                status = *stopped;
                break;
            }
        }
        core::ReadOut readOut;
        if (!seriesStart) seriesStart = std::chrono::steady_clock::now();
        status = session.measure(options.setup, readOut);
        progress.end();
        if (readOut.filterLabel.empty()) break;   // nothing was read
        if (options.repeat > 0) {
            readOut.cycle = cycle;
            if (!firstStart) firstStart = session.lastStart();
            if (seriesId.empty()) seriesId = core::newUuid();
            readOut.seriesId = seriesId;
            readOut.elapsedSeconds = std::chrono::duration<double>(session.lastStart() - *firstStart).count();
        }
        // The layout goes with the read into the archive, as a window's
        // chosen layout does.
        if (reduction) readOut.layout = reduction->layoutText;
        // Every read is archived, as the window's are.
        if (archive) {
            std::string error;
            if (!archive->store(readOut, error)) {
                progress.message("read " + std::to_string(std::max(cycle, 1)) + " could not be archived: " + error);
                archiveStatus = cli::kNotArchived;
            }
        }
        // Not decodable: archived with its raw text, not written out.
        if (readOut.failed) break;
        outputStatus = worst(outputStatus, output.add(readOut));
        if (status != cli::kSuccess) break;
    }
    outputStatus = worst(outputStatus, output.close());
    if (archive) {
        if (const std::string lost = archive->finish(); !lost.empty()) {
            progress.message(lost);
            archiveStatus = cli::kNotArchived;
        } else if (archiveStatus != cli::kSuccess) {
            progress.message("the reads not archived before are archived now");
            archiveStatus = cli::kSuccess;
        }
    }
    return worst(worst(status, outputStatus), archiveStatus);
}

std::string filterList(const std::array<std::string, 6>& filters) {
    std::string out;
    for (size_t i = 0; i < filters.size(); ++i) {
        const std::string& wl = filters[i];
        const bool usable = wl.find_first_not_of(' ') != std::string::npos && !wl.empty();
        out += std::to_string(i + 1) + '\t' + (usable ? wl : std::string("-")) + '\n';
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (cli::isArchiveCommand(arguments) && !arguments.contains("--help") && !arguments.contains("-h")) {
        // The archive's commands open no port and start no controller.
        std::signal(SIGPIPE, SIG_IGN);
        QCoreApplication application(argc, argv);
        QCoreApplication::setOrganizationName("PlateReader");
        QCoreApplication::setApplicationName("PlateReader");
        return cli::runArchiveCommand(arguments);
    }
    cli::Options options;
    std::string error;
    switch (cli::parseOptions(arguments, options, error)) {
    case cli::ParseOutcome::Help:
        std::cout << cli::helpText();
        return cli::kSuccess;
    case cli::ParseOutcome::Version:
        std::cout << "platereader-cli " << PLATEREADER_VERSION << "\n";
        return cli::kSuccess;
    case cli::ParseOutcome::Error:
        std::cerr << "platereader-cli: " << error << "\n";
        return cli::kBadArguments;
    case cli::ParseOutcome::Run:
        break;
    }

    cli::Progress progress(cli::Progress::styleFor(options.quiet, STDERR_FILENO));
    if (!options.output.empty()) {
        std::string reason;
        if (!cli::outputWritable(options.output, reason)) {
            progress.message("--output: " + options.output + " cannot be written: " + reason);
            return cli::kOutputNotWritable;
        }
    }
    if (!options.reader.empty()) ::setenv(serial::kReaderVariable, options.reader.c_str(), 1);
    // The layout is read before the reader is touched: a bad file costs no measurement.
    std::optional<cli::ReductionSetup> reduction;
    if (!options.layoutFile.empty()) {
        reduction = cli::loadReductionSetup(options, error);
        if (!reduction) {
            progress.message(error);
            return cli::kBadArguments;
        }
    }
    if (options.command == "reduce") return cli::runReduce(options, *reduction, progress);
    if (!options.port.empty()) {
        ::setenv(serial_qt::kPortsVariable, options.port.c_str(), 1);
        ::setenv(serial_qt::kNoSystemPortsVariable, "1", 1);
    }

    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName("PlateReader");
    QCoreApplication::setApplicationName("PlateReader");
    if (!installSignalPipe()) {
        progress.message("could not watch for signals");
        return cli::kFailure;
    }
    MyVariables::setSettingsFactory([] { return std::make_unique<qtcore::QtSettingsStore>(); });

    if (options.command == "ports") {
        const auto reports = cli::probePorts(options.verbose);
        return writeAll(stdout, cli::renderPortReports(reports)) ? cli::kSuccess : cli::kOutputNotWritable;
    }

    // Every read is archived: an archive that cannot take them is told
    // before the reader is asked.
    cli::ArchiveOpening archive;
    if (options.command == "measure" && options.archive) {
        archive = cli::openArchive();
        if (!archive.problem.empty()) {
            progress.message(archive.problem + "; nothing was measured (--no-archive measures without the archive)");
            return cli::kNotArchived;
        }
        if (!archive.note.empty()) progress.message(archive.note);
    }

    int status = cli::kSuccess;
    {
        cli::Session session(progress, options.verbose);
        QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [&session] {
            unsigned char byte = 0;
            while (::read(signalPipe[0], &byte, 1) == 1) session.interrupt(byte);
        });
        if (const auto failed = session.start()) {
            progress.end();
            return *failed;
        }
        // A signal that came with the last reply stops before the next step.
        QCoreApplication::processEvents();
        if (session.interruptStatus()) {
            progress.end();
            return session.interruptStatus();
        }
        if (options.command == "filters") {
            progress.end();
            status = writeAll(stdout, filterList(session.filters())) ? cli::kSuccess : cli::kOutputNotWritable;
        } else if (options.command == "measure") {
            status = runMeasure(session, options, progress, reduction, archive.archive.get());
        } else if (options.command == "plate") {
            status = session.plate(options.plateIn);
        } else if (options.command == "calibrate") {
            status = session.calibrate();
        }
        progress.end();
    }
    return status;
}
