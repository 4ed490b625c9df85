#pragma once
#include <string>
#include <string_view>

#include "core/console.h"

namespace serial {

// The reply buffer never grows past this; the oldest text goes first.
inline constexpr size_t kReplyBufferLimit = 64 * 1024;
// A longer chunk is logged cut, with its length.
inline constexpr size_t kLoggedChunkLimit = 1024;

enum class ReceiveOutcome {
    Dropped,   // not UTF-8: nothing logged, buffer unchanged
    Held,      // no carriage return yet: kept until the rest arrives
    Complete,  // holds a carriage return: the dispatcher looks at the buffer
};

// Adds one received chunk to the reply buffer with its console lines:
// "-> " + the chunk, and "-> DUMPED" when the oldest text had to go.
ReceiveOutcome receiveChunk(std::string& buffer, std::string_view bytes, ui::Console& console);

}  // namespace serial
