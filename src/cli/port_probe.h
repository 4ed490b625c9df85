#pragma once
// `platereader-cli ports`: every serial port, probed as at start-up ("RS"
// twice, with the command pauses), and what became of it.
#include <string>
#include <vector>

namespace cli {

struct PortReport {
    std::string name, path, stableName;
    enum class Status { Reader, NotReader, NoAnswer, NotOpened } status = Status::NoAnswer;
    std::string detail;   // why it could not be opened, with the fix
};

// Probes every port the program would probe; `verbose` shows the wire.
std::vector<PortReport> probePorts(bool verbose);

std::string renderPortReports(const std::vector<PortReport>& reports);

}  // namespace cli
