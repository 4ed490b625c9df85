#include "link/receive_side.h"

#include "core/utf8.h"

namespace serial {

namespace {
void bound(std::string& buffer) {
    if (buffer.size() <= kReplyBufferLimit) return;
    size_t cut = buffer.size() - kReplyBufferLimit;
    // Never start the kept text inside a character.
    while (cut < buffer.size() && (static_cast<unsigned char>(buffer[cut]) & 0xC0) == 0x80) ++cut;
    buffer.erase(0, cut);
}
}  // namespace

ReceiveOutcome receiveChunk(std::string& buffer, std::string_view bytes, ui::Console& console) {
    if (!core::isValidUtf8(bytes)) return ReceiveOutcome::Dropped;
    console.line("-> " + std::string(bytes));
    // A reply usually arrives in several reads; a piece without its carriage
    // return is held, not thrown away.
    buffer.append(bytes);
    bound(buffer);
    if (bytes.find('\r') == std::string_view::npos) {
        console.line("-> DUMPED");
        return ReceiveOutcome::Held;
    }
    return ReceiveOutcome::Complete;
}

}  // namespace serial
