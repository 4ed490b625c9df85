#pragma once
// The controls of the four windows with no window behind them: each keeps
// its state in memory and tells an observer what the controller does to it,
// so the command-line program can follow a run as a person follows the
// window.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/controls.h"
#include "core/outlets.h"

namespace cli {

class HeadlessTextCell : public ui::TextCell {
public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

class HeadlessButton : public ui::Button {
public:
    explicit HeadlessButton(std::string title = {}, bool enabled = true) : title_(std::move(title)), enabled_(enabled) {}
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    std::string title() const override { return title_; }
    void setTitle(const std::string& title) override;
    void setTransparent(bool transparent) override { transparent_ = transparent; }
    bool isTransparent() const override { return transparent_; }

private:
    std::string title_;
    bool enabled_;
    bool transparent_ = false;
};

// Adding to an empty list selects the new item; removing all selects nothing.
class HeadlessPopUp : public ui::PopUp {
public:
    explicit HeadlessPopUp(std::vector<std::string> items = {});
    std::vector<std::string> itemTitles() const override { return items_; }
    int selectedIndex() const override { return selected_; }
    void selectIndex(int index) override;
    void removeAllItems() override;
    void addItem(const std::string& title) override;
    // Selects the item with this title; false when there is none.
    bool selectTitle(const std::string& title);

private:
    std::vector<std::string> items_;
    int selected_ = -1;
};

class HeadlessCheckBox : public ui::CheckBox {
public:
    int state() const override { return state_; }
    void setState(int state) override { state_ = state; }

private:
    int state_ = 0;
};

class HeadlessWindow : public ui::Window {
public:
    explicit HeadlessWindow(std::string title = {}) : title_(std::move(title)) {}
    bool isVisible() const override { return visible_; }
    void setVisible(bool visible) override;
    void center() override {}
    void close() override { setVisible(false); }
    std::string title() const override { return title_; }
    void setTitle(const std::string& title) override { title_ = title; }

private:
    std::string title_;
    bool visible_ = false;
};

class HeadlessBox : public ui::Box {
public:
    ui::BorderType borderType() const override { return type_; }
    void setBorderType(ui::BorderType type) override { type_ = type; }

private:
    ui::BorderType type_ = ui::BorderType::Groove;
};

// Every control of the four windows, in the states the windows start in.
struct HeadlessWindows {
    HeadlessWindows();
    HeadlessWindows(const HeadlessWindows&) = delete;
    HeadlessWindows& operator=(const HeadlessWindows&) = delete;

    core::Outlets outlets() const;

    std::array<HeadlessButton, 6> filterButtons;
    HeadlessButton settingsButton{"Settings"}, measureButton{"Measure"}, loadButton{"Load"};
    HeadlessTextCell initInfo;
    HeadlessWindow window{"Plate Reader"};

    HeadlessWindow measurement{"Measurement"};
    HeadlessTextCell date, measFilter, refFilter;
    HeadlessButton copyButton{"Copy"}, printButton{"Print"}, saveButton{"Save"};
    HeadlessBox arrayBox;
    std::array<std::array<HeadlessTextCell, core::kColumns>, core::kRows> wells;

    HeadlessWindow measNaow{"Measurement set-up"};
    HeadlessPopUp waveLength, reference{{"---"}};
    HeadlessPopUp shakingMode{{"---", "low", "medium", "high", "wide"}};
    HeadlessTextCell shakingTime;
    HeadlessButton doit{"Start"};

    HeadlessWindow prefsWindow{"Settings"};
    HeadlessCheckBox calibOnStart;
};

}  // namespace cli
