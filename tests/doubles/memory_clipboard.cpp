/*
 * Keeps the clipboard's text in memory and logs each change, so tests can check the order.
 */
#include "doubles/memory_clipboard.h"

namespace ui_memory {

void MemoryClipboard::clear() {
    text.reset();
    calls.push_back("clear");
}

void MemoryClipboard::writeText(const std::string& value) {
    text = value;
    calls.push_back("writeText");
}

}  // namespace ui_memory
