#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/clipboard.h"

namespace ui_memory {

class MemoryClipboard : public ui::Clipboard {
public:
    void clear() override;
    void writeText(const std::string& text) override;

    // The one plain-text item on the clipboard, if any.
    std::optional<std::string> text;
    // "clear" and "writeText", in the order called.
    std::vector<std::string> calls;
};

}  // namespace ui_memory
