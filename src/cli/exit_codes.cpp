/*
 * Turns a fault told by the controller into the program's exit status and holds the table that
 * explains the statuses in --help.
 */
#include "cli/exit_codes.h"


namespace cli {

ExitCode exitCodeForFault(protocol::Fault fault) {
    using protocol::Fault;
    // Several faults may share a status: NoReader and PortLost both end with 3. There is no
    // default label, so a compiler that checks enum switches can point out a new fault without a
    // case; until it has one, it ends as kFailure.
    switch (fault) {
    case Fault::NoReader:
    case Fault::PortLost: return kNoReader;
    case Fault::MotorPositionLost: return kError42;
    case Fault::ShakingAborted: return kError75;
    case Fault::InitFailed: return kError94;
    case Fault::ReaderFault: return kOtherReaderFault;
    case Fault::IncompleteReadOut:
    case Fault::NotAnswering: return kIncompleteReadOut;
    case Fault::NoFilter: return kBadArguments;
    }
    return kFailure;
}

std::string exitStatusTable() {
    // The numbers are typed in, not taken from ExitCode, so both must be changed together.
    return "Exit status:\n"
           "    0  success\n"
           "    1  any other failure\n"
           "    2  bad arguments\n"
           "    3  no reader found (or the port could not be opened, or the reader went away)\n"
           "    4  reader fault er42: motor position lost\n"
           "    5  reader fault er75: shaking aborted\n"
           "    6  reader fault er94: init failed, transport blocked\n"
           "    7  any other reader fault\n"
           "    8  incomplete read-out (not decodable, or the reader stopped answering)\n"
           "    9  the output could not be written\n"
           "   10  not archived: the archive cannot be used (then the reader is not asked),\n"
           "       or a read could not be archived (the values are still written)\n"
           "  130  interrupted by SIGINT (129: SIGHUP, 143: SIGTERM), after the current step\n"
           "       had finished\n";
}

}  // namespace cli
