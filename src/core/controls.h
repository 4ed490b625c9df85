#pragma once
// The controls the controller reaches, reduced to the operations it uses.
// One realisation wraps Qt widgets; another keeps state in memory for tests.
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TextCell {
public:
    virtual ~TextCell() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

class Button {
public:
    virtual ~Button() = default;
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual std::string title() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    // A transparent button is not drawn (used while printing).
    virtual void setTransparent(bool transparent) = 0;
    virtual bool isTransparent() const = 0;
};

class PopUp {
public:
    virtual ~PopUp() = default;
    virtual std::vector<std::string> itemTitles() const = 0;
    virtual int selectedIndex() const = 0;   // -1 when nothing is selected
    virtual void selectIndex(int index) = 0;
    virtual void removeAllItems() = 0;
    // Adding to an empty list selects the new item, as a pop-up button does.
    virtual void addItem(const std::string& title) = 0;

    std::optional<std::string> selectedTitle() const {
        const int i = selectedIndex();
        const auto items = itemTitles();
        if (i < 0 || i >= static_cast<int>(items.size())) return std::nullopt;
        return items[static_cast<size_t>(i)];
    }
};

class CheckBox {
public:
    virtual ~CheckBox() = default;
    virtual int state() const = 0;   // 1 on, 0 off
    virtual void setState(int state) = 0;
};

class Window {
public:
    virtual ~Window() = default;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    // Shows the window without raising it or taking the keyboard from the
    // window that has it; a window already shown stays as it is.
    virtual void showWithoutFocus() { setVisible(true); }
    virtual void center() = 0;
    virtual void close() = 0;
    virtual std::string title() const = 0;
    virtual void setTitle(const std::string& title) = 0;
};

// A bar that shows how far a longer task has come.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setValue(int value) = 0;
};

enum class BorderType { None = 0, Groove = 3 };

class Box {
public:
    virtual ~Box() = default;
    virtual BorderType borderType() const = 0;
    virtual void setBorderType(BorderType type) = 0;
};

}  // namespace ui
