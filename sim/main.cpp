// plate-reader-sim: a simulated 96-well plate reader on a pseudo-terminal.
#include "elisa.h"
#include "event_log.h"
#include "options.h"
#include "plate.h"
#include "pty_device.h"
#include "reader.h"
#include "server.h"
#include "signals.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace readersim;

// Exit code 2 means a bad option, plate file or log path; 1 means that the signal pipe, the device
// or its link could not be set up.
int main(int argc, char** argv)
{
    std::string error;
    const auto options = parseOptions(std::vector<std::string>(argv, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "plate-reader-sim: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }

    Plate plate = options->assay == "elisa" ? elisaPlate() : generatePlate(options->seed);
    // A plate file is loaded over the generated plate, and the write-out comes after it, so
    // --write-plate saves the plate that is really served.
    if (!options->plateFile.empty() && !loadPlateFile(options->plateFile, plate, error)) {
        std::fprintf(stderr, "plate-reader-sim: %s\n", error.c_str());
        return 2;
    }
    if (!options->writePlateFile.empty() && !writePlateFile(options->writePlateFile, plate, error)) {
        std::fprintf(stderr, "plate-reader-sim: %s\n", error.c_str());
        return 2;
    }

    EventLog log;
    if (!log.open(options->logFile)) {
        std::fprintf(stderr, "plate-reader-sim: cannot open log %s\n", options->logFile.c_str());
        return 2;
    }

    const int signalFd = installSignalPipe();
    if (signalFd < 0) {
        std::perror("plate-reader-sim: pipe");
        return 1;
    }

    PtyDevice device;
    // The link is tried only once the device is open, since it has to point at an existing path.
    if (!device.open(error) || (!options->link.empty() && !device.createLink(options->link, error))) {
        std::fprintf(stderr, "plate-reader-sim: %s\n", error.c_str());
        return 1;
    }
    log.write("START", device.path() + (options->link.empty() ? "" : " link " + options->link));

    std::printf("%s\n", device.path().c_str());
    // Into a pipe, standard output is buffered in full; without the flush a program waiting for
    // the path would not get it while the server runs.
    std::fflush(stdout);

    Reader reader(*options, plate);
    // Declared last and so destroyed first, while the reader, device and log it was given still
    // exist.
    Server server(*options, reader, device, log, signalFd);
    return server.run();
}
