#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"

namespace serial {

// What the reply buffer holds past its last carriage return (a reply still
// arriving, or line noise) never grows past this; the oldest of it goes
// first. Whole replies are never cut to make room.
inline constexpr size_t kReplyBufferLimit = 64 * 1024;
// A longer chunk is logged cut, with its length.
inline constexpr size_t kLoggedChunkLimit = 1024;

enum class ReceiveOutcome {
    Dropped,   // not UTF-8: nothing logged, buffer unchanged
    Held,      // no carriage return yet: kept until the rest arrives
    Complete,  // holds a carriage return: whole replies wait in the buffer
};

// Adds one received chunk to the reply buffer with its console lines:
// "-> " + the chunk, and "-> DUMPED" when the oldest unfinished text had
// to go.
ReceiveOutcome receiveChunk(std::string& buffer, std::string_view bytes, ui::Console& console);

// Takes the whole replies, each through its carriage return, out of the
// buffer, in the order they came; what follows the last one stays. Replies
// that arrived together thus reach the dispatcher one at a time.
std::vector<std::string> takeReplies(std::string& buffer);

}  // namespace serial
