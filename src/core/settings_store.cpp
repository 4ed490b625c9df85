/*
 * Keeps settings in a map whose values are either a string or an integer, the type being decided
 * by the last setter used on the key.
 */
#include "core/settings_store.h"

namespace core {

std::optional<std::string> MemorySettingsStore::stringForKey(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto s = std::get_if<std::string>(&it->second)) return *s;
    // Only two alternatives exist, so get cannot throw here.
    return std::to_string(std::get<long long>(it->second));
}

std::optional<long long> MemorySettingsStore::integerForKey(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto i = std::get_if<long long>(&it->second)) return *i;
    // Text is not parsed: "12" set as a string yields nothing here.
    return std::nullopt;
}

void MemorySettingsStore::setString(const std::string& key, const std::string& value) { values_[key] = value; }
void MemorySettingsStore::setInteger(const std::string& key, long long value) { values_[key] = value; }

}  // namespace core
