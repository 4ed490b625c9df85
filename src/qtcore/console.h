#pragma once
// Console lines on standard output and the process's exit.
#include "core/console.h"

namespace qtcore {

// Console lines on standard output. With PLATEREADER_LOG_TIME=1 in the
// environment every line starts with the local time to the millisecond,
// "2026-12-18 19:47:33.123 ", for logs kept over a day's runs.
inline constexpr const char* kLogTimeVariable = "PLATEREADER_LOG_TIME";

class StdoutConsole : public ui::Console {
public:
    StdoutConsole();
    explicit StdoutConsole(bool stamped) : stamped_(stamped) {}
    void line(const std::string& text) override;

private:
    bool stamped_ = false;
};

// Flushes standard output, then ends the process with the status.
class ExitProcess : public ui::Process {
public:
    void exit(int status) override;
};

}  // namespace qtcore
