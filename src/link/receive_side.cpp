#include "link/receive_side.h"

#include "core/utf8.h"

namespace serial {

namespace {
// Drops the oldest unfinished text past the limit; whole replies, up to the
// last carriage return, stay. True when anything went.
bool bound(std::string& buffer) {
    const size_t cr = buffer.rfind('\r');
    const size_t tail = cr == std::string::npos ? 0 : cr + 1;
    if (buffer.size() - tail <= kReplyBufferLimit) return false;
    const size_t from = core::characterStart(buffer, buffer.size() - kReplyBufferLimit);
    buffer.erase(tail, from - tail);
    return true;
}

// The chunk as logged: whole up to the limit, else its start and its length.
std::string logged(std::string_view bytes) {
    if (bytes.size() <= kLoggedChunkLimit) return "-> " + std::string(bytes);
    size_t cut = kLoggedChunkLimit;
    // Cut before a character that does not fit whole.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
    return "-> " + std::string(bytes.substr(0, cut)) + "... (" + std::to_string(bytes.size()) + " bytes)";
}
}  // namespace

ReceiveOutcome receiveChunk(std::string& buffer, std::string_view bytes, ui::Console& console) {
    if (!core::isValidUtf8(bytes)) return ReceiveOutcome::Dropped;
    console.line(logged(bytes));
    // A reply usually arrives in several reads; a piece without its carriage
    // return is held, not thrown away. Only text that the bound pushes out
    // is dumped.
    buffer.append(bytes);
    if (bound(buffer)) console.line("-> DUMPED");
    if (bytes.find('\r') == std::string_view::npos) return ReceiveOutcome::Held;
    return ReceiveOutcome::Complete;
}

std::vector<std::string> takeReplies(std::string& buffer) {
    std::vector<std::string> replies;
    size_t from = 0;
    for (size_t cr = buffer.find('\r'); cr != std::string::npos; cr = buffer.find('\r', from)) {
        replies.push_back(buffer.substr(from, cr + 1 - from));
        from = cr + 1;
    }
    buffer.erase(0, from);
    return replies;
}

}  // namespace serial
