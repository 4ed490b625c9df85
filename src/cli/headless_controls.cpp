/*
 * Keeps the state of the windows' controls in memory and hands the controller pointers to them
 * through outlets(). The pop-ups hold to one rule: the selection is a valid index or -1 for none.
 */
#include "cli/headless_controls.h"

namespace cli {

void HeadlessButton::setTitle(const std::string& title) {
    title_ = title;
}

HeadlessPopUp::HeadlessPopUp(std::vector<std::string> items) : items_(std::move(items)) {
    if (!items_.empty()) selected_ = 0;
}

void HeadlessPopUp::selectIndex(int index) {
    // With three items, 2 is kept, while 3 or -5 clears the selection.
    selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
}

void HeadlessPopUp::removeAllItems() {
    items_.clear();
    selected_ = -1;
}

void HeadlessPopUp::addItem(const std::string& title) {
    items_.push_back(title);
    // Picks the first item, which is the new one only if the list was empty; an existing selection
    // stays.
    if (selected_ < 0) selected_ = 0;
}

// The first of equal titles wins, and without a match the old selection stays.
bool HeadlessPopUp::selectTitle(const std::string& title) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == title) {
            selected_ = static_cast<int>(i);
            return true;
        }
    return false;
}

void HeadlessWindow::setVisible(bool visible) {
    visible_ = visible;
}

HeadlessWindows::HeadlessWindows() {
    // The filter positions wait for the filter check.
    for (HeadlessButton& b : filterButtons) {
        b.setTitle("-");
        b.setEnabled(false);
    }
    shakingTime.setText("30");
}

core::Outlets HeadlessWindows::outlets() const {
    // Outlets holds pointers through which controls are changed, though this method is const. They
    // point into this object, so it must not itself be const and must outlive every use of them.
    auto* self = const_cast<HeadlessWindows*>(this);
    core::Outlets o;
    o.WL1button = &self->filterButtons[0];
    o.WL2button = &self->filterButtons[1];
    o.WL3button = &self->filterButtons[2];
    o.WL4button = &self->filterButtons[3];
    o.WL5button = &self->filterButtons[4];
    o.WL6button = &self->filterButtons[5];
    o.SettingsButton = &self->settingsButton;
    o.MeasureButton = &self->measureButton;
    o.loadButton = &self->loadButton;
    o.InitInfo = &self->initInfo;
    o.window = &self->window;
    o.measurement = &self->measurement;
    o.Date = &self->date;
    o.MeasFilter = &self->measFilter;
    o.RefFilter = &self->refFilter;
    o.copyButton = &self->copyButton;
    o.printButton = &self->printButton;
    o.saveButton = &self->saveButton;
    o.arrayBox = &self->arrayBox;
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) o.wells[r][c] = &self->wells[r][c];
    o.MeasNaow = &self->measNaow;
    o.WaveLengthDropButton = &self->waveLength;
    o.ReferenceWLbutton = &self->reference;
    o.shakingMode = &self->shakingMode;
    o.shakingTime = &self->shakingTime;
    o.Doit = &self->doit;
    o.PrefsWindow = &self->prefsWindow;
    o.calibOnStart = &self->calibOnStart;
    return o;
}

}  // namespace cli
