/*
 * Checks layout names and keeps layouts in memory as name and text pairs, searched linearly and
 * held in the order they were first saved.
 */
#include "core/layout_store.h"

#include <algorithm>

#include "core/utf8.h"

namespace core {

bool layoutNameUsable(std::string_view name) {
    if (name.empty() || name.size() > 80) return false;
    if (name.front() == '.' || name.front() == ' ' || name.back() == ' ') return false;
    // Unsigned, because with a signed char the bytes of multi-byte UTF-8 characters would be
    // negative and fail the control character test.
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\') return false;
    return isValidUtf8(name);
}

std::vector<std::string> MemoryLayoutStore::names() const {
    std::vector<std::string> names;
    for (const auto& [name, text] : layouts_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> MemoryLayoutStore::text(const std::string& name) const {
    for (const auto& [kept, text] : layouts_)
        if (kept == name) return text;
    return std::nullopt;
}

std::string MemoryLayoutStore::save(const std::string& name, const std::string& text) {
    if (!layoutNameUsable(name)) return "'" + name + "' cannot be used as a layout name";
    // Overwriting in place keeps each name unique, which the first-match search in text() relies
    // on.
    for (auto& [kept, old] : layouts_)
        if (kept == name) {
            old = text;
            return "";
        }
    layouts_.emplace_back(name, text);
    return "";
}

}  // namespace core
