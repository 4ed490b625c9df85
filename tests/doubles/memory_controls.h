#pragma once
// Controls that keep their state in memory, for tests of the core without any
// window. Each control has a name (its outlet name) and may write the calls
// that change it into a shared CallLog, so a test can check their order
// across controls ("printButton.setTransparent(true)", "MeasNaow.center()").
#include <string>
#include <vector>

#include "core/controls.h"

namespace ui_memory {

using CallLog = std::vector<std::string>;

// What every memory control shares: its name and the optional log.
class Named {
public:
    explicit Named(std::string name = {}, CallLog* log = nullptr) : name_(std::move(name)), log_(log) {}
    const std::string& name() const { return name_; }
    void attachLog(CallLog* log) { log_ = log; }

protected:
    void record(const std::string& call) const {
        if (log_) log_->push_back(name_ + "." + call);
    }

private:
    std::string name_;
    CallLog* log_;
};

class MemoryTextCell : public ui::TextCell, public Named {
public:
    explicit MemoryTextCell(std::string name = {}, std::string text = {}, CallLog* log = nullptr)
        : Named(std::move(name), log), text_(std::move(text)) {}
    std::string text() const override { return text_; }
    void setText(const std::string& text) override;

    // Every text set, in order.
    std::vector<std::string> history;

private:
    std::string text_;
};

class MemoryProgress : public ui::Progress, public Named {
public:
    explicit MemoryProgress(std::string name = {}, CallLog* log = nullptr) : Named(std::move(name), log) {}
    void setVisible(bool visible) override { this->visible = visible; }
    void setRange(int minimum, int maximum) override {
        this->minimum = minimum;
        this->maximum = maximum;
    }
    void setValue(int value) override { this->value = value; }
    bool visible = false;
    int minimum = 0;
    int maximum = 100;
    int value = 0;
};

class MemoryButton : public ui::Button, public Named {
public:
    explicit MemoryButton(std::string name = {}, std::string title = {}, bool enabled = true, CallLog* log = nullptr)
        : Named(std::move(name), log), title_(std::move(title)), enabled_(enabled) {}
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    std::string title() const override { return title_; }
    void setTitle(const std::string& title) override;
    void setTransparent(bool transparent) override;
    bool isTransparent() const override { return transparent_; }

private:
    std::string title_;
    bool enabled_;
    bool transparent_ = false;
};

// Selection follows a pop-up button: adding to an empty list selects the
// new item, removing all items leaves nothing selected, and an index outside
// the list selects nothing.
class MemoryPopUp : public ui::PopUp, public Named {
public:
    explicit MemoryPopUp(std::string name = {}, std::vector<std::string> items = {}, CallLog* log = nullptr);
    std::vector<std::string> itemTitles() const override { return items_; }
    int selectedIndex() const override { return selected_; }
    void selectIndex(int index) override;
    void removeAllItems() override;
    void addItem(const std::string& title) override;

private:
    std::vector<std::string> items_;
    int selected_ = -1;
};

class MemoryCheckBox : public ui::CheckBox, public Named {
public:
    explicit MemoryCheckBox(std::string name = {}, int state = 0, CallLog* log = nullptr)
        : Named(std::move(name), log), state_(state) {}
    int state() const override { return state_; }
    void setState(int state) override;

private:
    int state_;
};

class MemoryWindow : public ui::Window, public Named {
public:
    explicit MemoryWindow(std::string name = {}, std::string title = {}, bool visible = false, CallLog* log = nullptr)
        : Named(std::move(name), log), title_(std::move(title)), visible_(visible) {}
    bool isVisible() const override { return visible_; }
    void setVisible(bool visible) override;
    void showWithoutFocus() override;   // counted apart from setVisible
    void center() override;
    void close() override;   // hides the window
    std::string title() const override { return title_; }
    void setTitle(const std::string& title) override;

    int centerCount = 0;
    int closeCount = 0;
    int showsWithoutFocus = 0;

private:
    std::string title_;
    bool visible_;
};

class MemoryBox : public ui::Box, public Named {
public:
    explicit MemoryBox(std::string name = {}, ui::BorderType type = ui::BorderType::Groove, CallLog* log = nullptr)
        : Named(std::move(name), log), type_(type) {}
    ui::BorderType borderType() const override { return type_; }
    void setBorderType(ui::BorderType type) override;

private:
    ui::BorderType type_;
};

}  // namespace ui_memory
