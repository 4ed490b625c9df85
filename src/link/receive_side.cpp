#include "link/receive_side.h"

#include "core/utf8.h"

namespace serial {

namespace {
// Never starts text inside a character.
size_t characterStart(std::string_view text, size_t at) {
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

// Drops the oldest text past the limit; true when anything went.
bool bound(std::string& buffer) {
    if (buffer.size() <= kReplyBufferLimit) return false;
    buffer.erase(0, characterStart(buffer, buffer.size() - kReplyBufferLimit));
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

}  // namespace serial
