#pragma once
// The simulator's event log: one line per event,
//   "<seconds>.<microseconds> <EVENT> <text>"
// with the wall-clock time (CLOCK_REALTIME), flushed after every line.
#include <cstdio>
#include <string>
#include <string_view>

namespace readersim {

class EventLog {
public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Empty path: standard error.
    bool open(const std::string& path);

    void write(std::string_view event, std::string_view text);
    void rx(std::string_view command) { write("RX", printable(command, command.size())); }
    // The reply without its final CR, cut to 40 characters, then "len=N"
    // with N the number of bytes on the wire.
    void tx(std::string_view event, std::string_view reply);

    // Control bytes and bytes above 0x7E as \xHH, CR as \r, LF as \n,
    // backslash as \\; at most `limit` source bytes.
    static std::string printable(std::string_view bytes, std::size_t limit);

private:
    std::FILE* file_ = stderr;
    bool owned_ = false;
};

} // namespace readersim
