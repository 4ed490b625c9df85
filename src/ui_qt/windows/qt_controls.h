#pragma once
// The ui seam over Qt widgets. Each adapter refers to a widget it does not
// own; the windows own their widgets and outlive the adapters.
#include <QPointer>

#include "core/controls.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QWidget;

namespace ui_qt {

class LabelCell : public ui::TextCell {
public:
    explicit LabelCell(QLabel* label);
    std::string text() const override;
    void setText(const std::string& text) override;

private:
    QPointer<QLabel> label_;
};

// A number field: its text is the number shown; a text that is no number
// leaves it as it is.
class SpinBoxCell : public ui::TextCell {
public:
    explicit SpinBoxCell(QSpinBox* box);
    std::string text() const override;
    void setText(const std::string& text) override;

private:
    QPointer<QSpinBox> box_;
};

class ProgressAdapter : public ui::Progress {
public:
    explicit ProgressAdapter(QProgressBar* bar);
    void setVisible(bool visible) override;
    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;

private:
    QPointer<QProgressBar> bar_;
};

class LineEditCell : public ui::TextCell {
public:
    explicit LineEditCell(QLineEdit* edit);
    std::string text() const override;
    void setText(const std::string& text) override;

private:
    QPointer<QLineEdit> edit_;
};

// The title is the button's label as the operator reads it: a "&" set in a
// title is shown as "&", not taken as a mnemonic marker, and the mnemonic
// marker of a fixed label does not appear in title().
// A transparent button is not drawn but keeps its place in the layout.
class ButtonAdapter : public ui::Button {
public:
    explicit ButtonAdapter(QAbstractButton* button);
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
    std::string title() const override;
    void setTitle(const std::string& title) override;
    void setTransparent(bool transparent) override;
    bool isTransparent() const override { return transparent_; }

private:
    QPointer<QAbstractButton> button_;
    bool transparent_ = false;
};

// Adding to an empty list selects the new item; an index outside the list
// selects nothing (-1).
class PopUpAdapter : public ui::PopUp {
public:
    explicit PopUpAdapter(QComboBox* box);
    std::vector<std::string> itemTitles() const override;
    int selectedIndex() const override;
    void selectIndex(int index) override;
    void removeAllItems() override;
    void addItem(const std::string& title) override;

private:
    QPointer<QComboBox> box_;
};

class CheckBoxAdapter : public ui::CheckBox {
public:
    explicit CheckBoxAdapter(QCheckBox* box);
    int state() const override;
    void setState(int state) override;   // does not trigger the check box's action

private:
    QPointer<QCheckBox> box_;
};

// A top-level widget as a window. close() takes the window off screen as the
// program's own doing; the operator's close control is the window's business
// (see the windows that report it).
class WindowAdapter : public ui::Window {
public:
    explicit WindowAdapter(QWidget* window);
    bool isVisible() const override;
    void setVisible(bool visible) override;
    void showWithoutFocus() override;
    void center() override;   // on the screen the window is on
    void close() override;
    std::string title() const override;
    void setTitle(const std::string& title) override;

private:
    QPointer<QWidget> window_;
};

// Groove is an etched, sunken box line; None is no frame. The contents do
// not move between the two.
class BoxAdapter : public ui::Box {
public:
    explicit BoxAdapter(QFrame* frame);
    ui::BorderType borderType() const override { return type_; }
    void setBorderType(ui::BorderType type) override;

    static void applyBorder(QFrame* frame, ui::BorderType type);

private:
    QPointer<QFrame> frame_;
    ui::BorderType type_;
};

}  // namespace ui_qt
