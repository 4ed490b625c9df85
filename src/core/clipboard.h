#pragma once
#include <string>

namespace ui {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    // Puts one plain-text item on the clipboard.
    virtual void writeText(const std::string& text) = 0;
};

}  // namespace ui
