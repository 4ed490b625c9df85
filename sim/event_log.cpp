/*
 * Writes time-stamped events to standard error or to a file of its own. Received commands and sent
 * replies pass through printable first, so control bytes cannot break a line; write itself puts
 * its text out as given.
 */
#include "event_log.h"

#include <ctime>

namespace readersim {

EventLog::~EventLog()
{
    // Standard error is only borrowed and must stay open for the rest of the process.
    if (owned_)
        std::fclose(file_);
}

bool EventLog::open(const std::string& path)
{
    if (path.empty())
        return true;
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    file_ = f;
    owned_ = true;
    return true;
}

void EventLog::write(std::string_view event, std::string_view text)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The views need not end in a null byte, so their lengths go along as precisions.
    std::fprintf(file_, "%lld.%06ld %.*s %.*s\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000,
                 static_cast<int>(event.size()), event.data(), static_cast<int>(text.size()), text.data());
    std::fflush(file_);
}

void EventLog::tx(std::string_view event, std::string_view reply)
{
    std::string_view shown = reply;
    if (!shown.empty() && shown.back() == '\r')
        shown.remove_suffix(1);
    // The length is that of the whole reply: "RSer00" with its carriage return logs len=7.
    write(event, printable(shown, 40) + " len=" + std::to_string(reply.size()));
}

std::string EventLog::printable(std::string_view bytes, std::size_t limit)
{
    std::string out;
    const std::size_t n = bytes.size() < limit ? bytes.size() : limit;
    for (std::size_t i = 0; i < n; ++i) {
        // Without the cast a byte above 0x7F could be negative where char is signed, and would
        // index outside the hex table below.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c > 0x7E) {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else
            out += static_cast<char>(c);
    }
    return out;
}

} // namespace readersim
