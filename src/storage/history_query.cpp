/*
 * Turns a history filter into a WHERE text with its bound values, and result columns back into
 * rows. Values from the filter go through placeholders and never into the SQL itself, so each part
 * added must push its values in the same order. The search works on one lower-case text per read:
 * searchText builds it, and historyCondition lowers the words looked for by the same lowerText
 * before containsPattern wraps them.
 */
#include "storage/history_query.h"

#include <locale.h>
#include <wctype.h>

#include "core/utf8.h"

namespace storage {

namespace {
// Lower case for every script, not only ASCII ("Ä" finds "ä"): each
// character through the C library's Unicode tables. Text that is no UTF-8
// is lowered in its ASCII letters only.
std::string lowerText(const std::string& text) {
    // Created once and kept for the life of the program; if the C library has no such locale it
    // stays null and only ASCII letters are lowered.
    static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::string out;
    out.reserve(text.size());
    // The whole text is checked first, so the loop below can trust a lead byte's length and read
    // the bytes after it without passing the end.
    const bool utf8 = unicode && core::isValidUtf8(text);
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (!utf8 || lead < 0x80) {
            out += lead >= 'A' && lead <= 'Z' ? static_cast<char>(lead - 'A' + 'a') : static_cast<char>(lead);
            ++at;
            continue;
        }
        const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        // The mask keeps the lead byte's payload bits. For "Ä", bytes C3 84, the length is 2 and
        // the mask 0x1f, which leaves 3; the next byte adds 4, giving 0xC4, and its lower case is
        // 0xE4, "ä".
        char32_t c = lead & (0xff >> (length + 1));
        for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3f);
        const auto lower = static_cast<char32_t>(::towlower_l(static_cast<wint_t>(c), unicode));
        core::appendUtf8(out, lower);
        at += length;
    }
    return out;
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
        // The end is exclusive, so ranges that meet at one instant do not both show the read that
        // arrived then.
        parts.push_back("arrived_ms < ?");
        condition.values.emplace_back(toMs(*filter.until));
    }
    if (!filter.measurementFilter.empty()) {
        parts.push_back("measurement_filter = ?");
        condition.values.emplace_back(filter.measurementFilter);
    }
    for (const auto& [column, value] : {std::pair{"host", &filter.host}, std::pair{"login", &filter.login},
                                        std::pair{"reader_name", &filter.readerName},
                                        std::pair{"stable_name", &filter.stableName}}) {
        if (value->empty()) continue;
        parts.push_back(std::string(column) + " = ?");
        condition.values.emplace_back(*value);
    }
    // A series is shown as its first read; a read outside any series has an empty series_id and
    // passes whatever its cycle.
    if (filter.groupSeries) parts.push_back("(series_id = '' OR cycle <= 1)");
    if (!filter.seriesId.empty()) {
        parts.push_back("series_id = ?");
        condition.values.emplace_back(filter.seriesId);
    }
    if (!filter.text.empty()) {
        parts.push_back("search LIKE ? ESCAPE '\\'");
        condition.values.emplace_back(containsPattern(lowerText(filter.text)));
    }
    if (after) {
        // Follows kHistoryOrder, with seq deciding between equal times. After the key (1000, 7)
        // come (1000, 6) and (999, 50), but not (1000, 8). The time is bound twice because it has
        // two placeholders.
        parts.push_back("(arrived_ms < ? OR (arrived_ms = ? AND seq < ?))");
        condition.values.emplace_back(after->arrivedMs);
        condition.values.emplace_back(after->arrivedMs);
        condition.values.emplace_back(after->seq);
    }
    for (size_t i = 0; i < parts.size(); ++i) condition.where += (i == 0 ? " WHERE " : " AND ") + parts[i];
    return condition;
}

HistoryRow historyRowOf(const std::function<std::int64_t(int column)>& number,
                        const std::function<std::string(int column)>& text, HistoryKey& key) {
    HistoryRow row;
    // Position 2 is arrived_ms and 0 is seq; a change to the order in kHistoryColumns must be made
    // to all the positions here too.
    key = {number(2), number(0)};
    row.id = text(1);
    row.arrived = fromMs(key.arrivedMs);
    row.dateLabel = text(3);
    row.measurementFilter = text(4);
    row.referenceFilter = text(5);
    row.shaking.mode = text(6);
    row.shaking.seconds = static_cast<int>(number(7));
    row.port = text(8);
    row.note = text(9);
    row.failed = number(10) != 0;
    row.stableName = text(11);
    row.login = text(12);
    row.host = text(13);
    row.readerName = text(14);
    row.seriesId = text(15);
    row.cycle = static_cast<int>(number(16));
    return row;
}

std::string containsPattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        // For example "5%_a" becomes "%5\%\_a%".
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

std::string searchText(const SearchFields& fields) {
    std::string text = fields.front();
    for (size_t i = 1; i < fields.size(); ++i) text += " | " + fields[i];
    return lowerText(text);
}

std::string searchText(const core::ReadOut& r, const std::string& note) {
    // Must list the values in the order of kSearchColumns.
    return searchText({r.dateLabel, r.measurementFilter, r.referenceFilter, r.shaking.mode, r.port, r.stableName, note});
}

std::string searchTextSql() {
    std::string joined;
    for (const char* column : kSearchColumns) joined += (joined.empty() ? "" : " || ' | ' || ") + std::string(column);
    return "lower(" + joined + ")";
}

}  // namespace storage
