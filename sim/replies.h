#pragma once
// Pure formatting of the reader's replies. Every reply is ASCII and ends in
// exactly one carriage return, at its very end.
#include "plate.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace readersim {

class Rng;

// Layout of the single-filter read-out ("RN").
namespace single_layout {
inline constexpr std::size_t kFirst = 21;       // sign of A1
inline constexpr std::size_t kColumnStep = 54;
inline constexpr std::size_t kRowStep = 6;
inline constexpr std::size_t kLength = 21 + 12 * 54; // without the final CR
inline constexpr std::string_view kHeader = " OD96 A1..H12  "; // offsets 6..20
} // namespace single_layout

// Layout of the dual-filter read-out ("RD").
namespace dual_layout {
inline constexpr std::size_t kFirstMeasured = 26;
inline constexpr std::size_t kFirstReference = 76;
inline constexpr std::size_t kColumnStep = 104;
inline constexpr std::size_t kRowStep = 6;
inline constexpr std::size_t kLength = 26 + 12 * 104; // without the final CR
inline constexpr std::string_view kHeader = " OD96 A1..H12 M/R   "; // offsets 6..25
inline constexpr std::string_view kBetween = "| "; // between the two value blocks
} // namespace dual_layout

// Six characters after each column's slots: " |c01 " ... " |c12 ".
std::string columnSeparator(int column);

// First two characters of a command (fewer if the command is shorter).
std::string_view commandHead(std::string_view command);

// head + "er00" + CR, e.g. "RSer00\r".
std::string successReply(std::string_view command);
// head + status + CR, e.g. "YIer42\r".
std::string statusReply(std::string_view command, std::string_view status);

// "RLer00sf" + position + "wl" + wavelength + CR. `wavelength` is three
// characters; an empty filter position is three blanks.
std::string filterReply(int position, std::string_view wavelength);

// Value fields. Single: "1234", "-0123" (filler "0" after the minus).
// Dual: "0050", "-0050". Out-of-range values are clamped.
std::string singleField(Value v);
std::string dualField(Value v);

std::string singleReadout(const Plate& plate);
std::string dualReadout(const Plate& plate);

// Splits bytes into pieces of at most `size` bytes (size 0 means one piece).
std::vector<std::string> chunk(std::string_view bytes, std::size_t size);

// Damaged replies. Each keeps the reply ending in one CR.
std::string truncated(std::string_view reply); // first half, then CR
std::string garbled(std::string_view reply);   // data digits become letters
std::string withBadUtf8(std::string_view reply); // 0xC3 0x28 in the middle

// A short line of printable characters without any status text, then CR.
std::string garbageLine(Rng& rng);

// Continuous text for the flood personality: no CR, no LF, no status text.
std::string floodText(std::size_t size);

} // namespace readersim
