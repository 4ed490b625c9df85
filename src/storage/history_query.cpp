#include "storage/history_query.h"

namespace storage {

namespace {
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
}  // namespace

SqlCondition historyCondition(const HistoryFilter& filter, const std::optional<HistoryKey>& after) {
    SqlCondition condition;
    std::vector<std::string> parts;
    if (filter.from) {
        parts.push_back("arrived_ms >= ?");
        condition.values.emplace_back(toMs(*filter.from));
    }
    if (filter.until) {
        parts.push_back("arrived_ms < ?");
        condition.values.emplace_back(toMs(*filter.until));
    }
    if (!filter.measurementFilter.empty()) {
        parts.push_back("measurement_filter = ?");
        condition.values.emplace_back(filter.measurementFilter);
    }
    if (!filter.text.empty()) {
        parts.push_back("search LIKE ? ESCAPE '\\'");
        condition.values.emplace_back(containsPattern(lowerAscii(filter.text)));
    }
    if (after) {
        parts.push_back("(arrived_ms < ? OR (arrived_ms = ? AND seq < ?))");
        condition.values.emplace_back(after->arrivedMs);
        condition.values.emplace_back(after->arrivedMs);
        condition.values.emplace_back(after->seq);
    }
    for (size_t i = 0; i < parts.size(); ++i) condition.where += (i == 0 ? " WHERE " : " AND ") + parts[i];
    return condition;
}

std::string containsPattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

std::string searchText(const std::string& dateLabel, const std::string& measurementFilter,
                       const std::string& referenceFilter, const std::string& shakeMode, const std::string& port,
                       const std::string& stableName, const std::string& note) {
    return lowerAscii(dateLabel + " | " + measurementFilter + " | " + referenceFilter + " | " + shakeMode + " | " +
                      port + " | " + stableName + " | " + note);
}

std::string searchText(const core::ReadOut& r, const std::string& note) {
    return searchText(r.dateLabel, r.measurementFilter, r.referenceFilter, r.shaking.mode, r.port, r.stableName, note);
}

}  // namespace storage
