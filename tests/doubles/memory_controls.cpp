/*
 * Holds the state of user interface controls in memory. Each method here first changes its
 * control's own fields and then passes a text of the call to record(), which adds it to the shared
 * log if one is attached. Tests can therefore check both the final state and the order of calls
 * across controls.
 */
#include "doubles/memory_controls.h"

namespace ui_memory {

namespace {
const char* boolText(bool value) { return value ? "true" : "false"; }
}  // namespace

void MemoryTextCell::setText(const std::string& text) {
    text_ = text;
    history.push_back(text);
    record("setText(" + text + ")");
}

void MemoryButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    record(std::string("setEnabled(") + boolText(enabled) + ")");
}

void MemoryButton::setTitle(const std::string& title) {
    title_ = title;
    record("setTitle(" + title + ")");
}

void MemoryButton::setTransparent(bool transparent) {
    transparent_ = transparent;
    record(std::string("setTransparent(") + boolText(transparent) + ")");
}

// The selection is worked out from items_, not from the parameter, which has been moved from by
// then; items_ is declared first and so is initialised first.
MemoryPopUp::MemoryPopUp(std::string name, std::vector<std::string> items, CallLog* log)
    : Named(std::move(name), log), items_(std::move(items)), selected_(items_.empty() ? -1 : 0) {}

void MemoryPopUp::selectIndex(int index) {
    // With three items, index 5 is stored as -1, but the log keeps the 5 that was asked for.
    selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    record("selectIndex(" + std::to_string(index) + ")");
}

void MemoryPopUp::removeAllItems() {
    items_.clear();
    selected_ = -1;
    record("removeAllItems()");
}

void MemoryPopUp::addItem(const std::string& title) {
    items_.push_back(title);
    // Only the first item of an empty list is selected; later ones leave the selection alone.
    if (items_.size() == 1) selected_ = 0;
    record("addItem(" + title + ")");
}

void MemoryCheckBox::setState(int state) {
    state_ = state;
    record("setState(" + std::to_string(state) + ")");
}

void MemoryWindow::setVisible(bool visible) {
    visible_ = visible;
    record(std::string("setVisible(") + boolText(visible) + ")");
}

void MemoryWindow::showWithoutFocus() {
    visible_ = true;
    ++showsWithoutFocus;
    record("showWithoutFocus()");
}

void MemoryWindow::center() {
    ++centerCount;
    record("center()");
}

void MemoryWindow::close() {
    visible_ = false;
    ++closeCount;
    record("close()");
}

void MemoryWindow::setTitle(const std::string& title) {
    title_ = title;
    record("setTitle(" + title + ")");
}

void MemoryBox::setBorderType(ui::BorderType type) {
    type_ = type;
    record("setBorderType(" + std::to_string(static_cast<int>(type)) + ")");
}

}  // namespace ui_memory
