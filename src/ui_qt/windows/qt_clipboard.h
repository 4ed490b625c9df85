#pragma once
// The clipboard, on Qt's GUI module.
#include "core/clipboard.h"

namespace ui_qt {

class QtClipboard : public ui::Clipboard {
public:
    void clear() override;
    void writeText(const std::string& text) override;   // one plain-text item
};

}  // namespace ui_qt
