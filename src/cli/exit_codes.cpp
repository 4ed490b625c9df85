#include "cli/exit_codes.h"

#include "protocol/operator_alerts.h"

namespace cli {

ExitCode exitCodeForAlert(const ui::Alert& alert) {
    if (alert.message == protocol::kNoReaderMessage) return kNoReader;
    if (alert.message == "Error 42") return kError42;
    if (alert.message == "Error 75") return kError75;
    if (alert.message == "Error 94") return kError94;
    if (alert == protocol::kIncompleteReadout) return kIncompleteReadOut;
    if (alert == protocol::kNoFilter) return kBadArguments;
    // The dispatcher's alert for every other fault says the reader recalibrates.
    if (alert.informative == "Reader is recalibrating..") return kOtherReaderFault;
    return kFailure;
}

std::string exitStatusTable() {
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
