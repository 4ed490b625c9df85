#pragma once
// The history's query as plain data: the condition and the values bound to
// its placeholders, the same for every database.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/read_out.h"
#include "storage/archive.h"

namespace storage {

using SqlValue = std::variant<std::int64_t, std::string>;

struct SqlCondition {
    std::string where;              // "" or " WHERE …" with ? placeholders
    std::vector<SqlValue> values;   // in placeholder order
};

// The filter's condition; with `after`, only rows older than that key.
SqlCondition historyCondition(const HistoryFilter& filter, const std::optional<HistoryKey>& after = std::nullopt);

// The columns of a history row, in the order historyCondition's callers
// select them and historyRowOf reads them, and the order of the history.
inline constexpr const char* kHistoryColumns =
    "seq, id, arrived_ms, date_label, measurement_filter, reference_filter, shake_mode, shake_seconds, port, note, "
    "failed, stable_name, login, host, reader_name, series_id, cycle";
inline constexpr const char* kHistoryOrder = " ORDER BY arrived_ms DESC, seq DESC";

// The row whose columns (those of kHistoryColumns, by position) hold these
// values: `number` for seq, arrived_ms, shake_seconds, failed and cycle, `text`
// for the others; `key` gets its place in the history's order.
HistoryRow historyRowOf(const std::function<std::int64_t(int column)>& number,
                        const std::function<std::string(int column)>& text, HistoryKey& key);

// A LIKE pattern that finds `text` anywhere, its own % _ and \ taken
// literally (the query says ESCAPE '\').
std::string containsPattern(const std::string& text);

// The columns the history's search looks through, in the order their
// values are joined by " | " into the lower-case text stored with each read.
inline constexpr std::array<const char*, 7> kSearchColumns{
    "date_label", "measurement_filter", "reference_filter", "shake_mode", "port", "stable_name", "note"};
using SearchFields = std::array<std::string, kSearchColumns.size()>;
static_assert(std::string_view(kSearchColumns.back()) == "note", "a note's change sets the last field");

// The text the search looks through: of a read with that note, or of the
// values of kSearchColumns as stored.
std::string searchText(const core::ReadOut& readOut, const std::string& note);
std::string searchText(const SearchFields& fields);
// The same text as the database builds it from the stored columns (for
// the reads stored before the text was).
std::string searchTextSql();

}  // namespace storage
