#pragma once
// The history's query as plain data: the condition and the values bound to
// its placeholders, the same for every database.
#include <cstdint>
#include <string>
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
// select them, and the order of the history.
inline constexpr const char* kHistoryColumns =
    "seq, id, arrived_ms, date_label, measurement_filter, reference_filter, shake_mode, shake_seconds, port, note, "
    "failed, stable_name, login, host, reader_name, series_id, cycle";
inline constexpr const char* kHistoryOrder = " ORDER BY arrived_ms DESC, seq DESC";

// A LIKE pattern that finds `text` anywhere, its own % _ and \ taken
// literally (the query says ESCAPE '\').
std::string containsPattern(const std::string& text);

// The lower-case text the search looks through for a read with that note.
std::string searchText(const core::ReadOut& readOut, const std::string& note);
std::string searchText(const std::string& dateLabel, const std::string& measurementFilter,
                       const std::string& referenceFilter, const std::string& shakeMode, const std::string& port,
                       const std::string& stableName, const std::string& note);

}  // namespace storage
