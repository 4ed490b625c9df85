#pragma once
// Cutting a loaded result file back into its 96 cells and three labels.
//
// Every field is taken from its fixed position; the characters between the
// fields are never looked at. Positions count UTF-16 code units of the
// decoded text (for the ASCII texts a result holds, byte offsets). The text
// is decoded from UTF-8 to UTF-16, cut there, and each field is encoded back
// to UTF-8; a cut through a surrogate pair leaves a lone half, which becomes
// U+FFFD. A leading byte-order mark is not skipped: it counts as a character
// like any other.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "results/result_text.h"

namespace results {

// A result file is 729 bytes; anything larger than this is not one.
inline constexpr std::size_t kMaxResultFileBytes = 64 * 1024;
// The last field ends at this position.
inline constexpr std::size_t kMinResultTextLength = 728;

inline constexpr std::size_t kCellLength = 6;
inline constexpr std::size_t kDatePosition = 681;
inline constexpr std::size_t kDateLength = 20;
inline constexpr std::size_t kMeasFilterPosition = 702;
inline constexpr std::size_t kMeasFilterLength = 11;
inline constexpr std::size_t kRefFilterPosition = 714;
inline constexpr std::size_t kRefFilterLength = 14;

// Position of the cell of row r (0 = A), column c + 1.
constexpr std::size_t cellPosition(int row, int column) {
    return 85 * static_cast<std::size_t>(row) + 7 * static_cast<std::size_t>(column);
}

// Either the fields, or the reason why the file cannot fill them.
struct ParsedResult {
    std::optional<ResultTexts> texts;
    std::string refusal;
};

// `bytes` is the file's content (or, for an oversized file, more of it than
// kMaxResultFileBytes). Refused: over kMaxResultFileBytes, not valid UTF-8,
// fewer than kMinResultTextLength characters.
ParsedResult parseResultFile(std::string_view bytes);

}  // namespace results
