#pragma once
// Plate layouts kept by name, each as layout file text. The names are the
// operator's; a name is usable only when it stays a plain file name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class LayoutStore {
public:
    virtual ~LayoutStore() = default;
    // The names kept, sorted.
    virtual std::vector<std::string> names() const = 0;
    // The text kept under the name; nothing when there is none or the name
    // is not usable.
    virtual std::optional<std::string> text(const std::string& name) const = 0;
    // Keeps the text under the name, replacing what was there: "" when done,
    // otherwise why not.
    virtual std::string save(const std::string& name, const std::string& text) = 0;
};

// 1 to 80 bytes of UTF-8 text without '/', '\', control characters or a
// leading '.' or blank, and no trailing blank: so the name can never reach
// outside the store's folder, name a hidden file or look like another name.
bool layoutNameUsable(std::string_view name);

// Kept in memory, for tests and the command line.
class MemoryLayoutStore : public LayoutStore {
public:
    std::vector<std::string> names() const override;
    std::optional<std::string> text(const std::string& name) const override;
    std::string save(const std::string& name, const std::string& text) override;

private:
    std::vector<std::pair<std::string, std::string>> layouts_;
};

}  // namespace core
