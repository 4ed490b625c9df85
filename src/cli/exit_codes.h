#pragma once
// The exit status of platereader-cli; --help and the README list them.
#include <string>

#include "protocol/commands.h"

namespace cli {

enum ExitCode : int {
    kSuccess = 0,
    kFailure = 1,            // anything not listed below
    kBadArguments = 2,
    kNoReader = 3,           // no reader found, the port could not be opened, or the reader went away
    kError42 = 4,            // motor position lost
    kError75 = 5,            // shaking aborted
    kError94 = 6,            // init failed, transport blocked
    kOtherReaderFault = 7,   // any other fault reply of the reader
    kIncompleteReadOut = 8,  // the read-out could not be decoded, or the reader stopped answering
    kOutputNotWritable = 9,
    kNotArchived = 10,       // the archive cannot be used, or a read could not be archived
    kHangUp = 129,           // SIGHUP: as SIGTERM
    kInterrupted = 130,      // SIGINT (Ctrl-C); SIGTERM gives 143
    kTerminated = 143,
};

// The status that ends a run in which the controller told of `fault`.
ExitCode exitCodeForFault(protocol::Fault fault);

// The table for --help.
std::string exitStatusTable();

}  // namespace cli
