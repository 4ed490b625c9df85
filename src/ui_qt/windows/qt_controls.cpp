/*
 * Puts Qt widgets behind the ui interfaces, turning calls on an adapter into calls on its widget
 * and std::string into QString and back. The widgets are held through QPointer, which becomes null
 * when Qt deletes the widget; from then on setters leave the screen alone and getters fall back to
 * an empty text, false, 0 or -1. The button and box adapters also keep a state of their own, which
 * still answers then. Their constructors read the widget at once, so they need a live one.
 */
#include "ui_qt/windows/qt_controls.h"

#include <QProgressBar>
#include <QSpinBox>

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include "ui_qt/accessibility/accessibility.h"
#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

namespace {

// Both directions go through UTF-8, the encoding Qt assumes for std::string.
QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QString& text) { return text.toStdString(); }

}  // namespace

// --- text cells ------------------------------------------------------------

LabelCell::LabelCell(QLabel* label) : label_(label) {}

std::string LabelCell::text() const { return label_ ? s(label_->text()) : std::string(); }

void LabelCell::setText(const std::string& text) {
    if (!label_) return;
    label_->setText(q(text));
    // Comes after setText, so the label already holds the new text.
    a11y::textChanged(label_);
}

SpinBoxCell::SpinBoxCell(QSpinBox* box) : box_(box) {}

// Uses the value, not the box's text, so a prefix or suffix set on the box stays out.
std::string SpinBoxCell::text() const { return box_ ? std::to_string(box_->value()) : std::string(); }

void SpinBoxCell::setText(const std::string& text) {
    bool ok = false;
    // " 42 " gives 42; "4.5", "" or a number too large for int leaves ok false and the box
    // untouched. A number outside the box's range is clamped to it by setValue.
    const int value = q(text).trimmed().toInt(&ok);
    if (box_ && ok) box_->setValue(value);
}

ProgressAdapter::ProgressAdapter(QProgressBar* bar) : bar_(bar) {}

void ProgressAdapter::setVisible(bool visible) {
    if (bar_) bar_->setVisible(visible);
}

void ProgressAdapter::setRange(int minimum, int maximum) {
    // Set the range before the value: Qt resets the bar if its current value falls outside the new
    // range. A range of 0 to 0 shows a busy indicator.
    if (bar_) bar_->setRange(minimum, maximum);
}

void ProgressAdapter::setValue(int value) {
    // Qt ignores a value outside the range instead of clamping it.
    if (bar_) bar_->setValue(value);
}

LineEditCell::LineEditCell(QLineEdit* edit) : edit_(edit) {}

std::string LineEditCell::text() const { return edit_ ? s(edit_->text()) : std::string(); }

void LineEditCell::setText(const std::string& text) {
    // Emits textChanged but not textEdited, which Qt keeps for the operator's typing.
    if (edit_) edit_->setText(q(text));
}

// --- button ------------------------------------------------------------------

ButtonAdapter::ButtonAdapter(QAbstractButton* button) : button_(button) {
    // Hidden while transparent, yet holding its place.
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
}

bool ButtonAdapter::isEnabled() const { return button_ && button_->isEnabled(); }

void ButtonAdapter::setEnabled(bool enabled) {
    if (button_) button_->setEnabled(enabled);
}

std::string ButtonAdapter::title() const { return button_ ? s(plainLabel(button_->text())) : std::string(); }

void ButtonAdapter::setTitle(const std::string& title) {
    if (!button_) return;
    // Taken before setText, which replaces the old label that titleChanged is given.
    const QString before = plainLabel(button_->text());
    // "R&D" is stored as "R&&D", which Qt draws as "R&D"; a single "&" would vanish and underline
    // the D.
    button_->setText(q(title).replace(u'&', QStringLiteral("&&")));
    a11y::titleChanged(button_, before);
}

void ButtonAdapter::setTransparent(bool transparent) {
    // Kept apart from the widget's visibility, which is also false while a parent window is
    // hidden.
    transparent_ = transparent;
    if (button_) button_->setVisible(!transparent);
}

// --- pop-up ------------------------------------------------------------------

PopUpAdapter::PopUpAdapter(QComboBox* box) : box_(box) {}

std::vector<std::string> PopUpAdapter::itemTitles() const {
    std::vector<std::string> titles;
    if (!box_) return titles;
    // An item shown in the operator's language carries its title as data.
    for (int i = 0; i < box_->count(); ++i) {
        // Items added through addItem below have no data, so their title is the text shown.
        const QVariant title = box_->itemData(i);
        titles.push_back(s(title.typeId() == QMetaType::QString ? title.toString() : box_->itemText(i)));
    }
    return titles;
}

int PopUpAdapter::selectedIndex() const { return box_ ? box_->currentIndex() : -1; }

void PopUpAdapter::selectIndex(int index) {
    if (!box_) return;
    box_->setCurrentIndex(index >= 0 && index < box_->count() ? index : -1);
}

void PopUpAdapter::removeAllItems() {
    if (box_) box_->clear();
}

void PopUpAdapter::addItem(const std::string& title) {
    if (!box_) return;
    // Read before the item goes in, as afterwards the count is at least 1. Later additions leave
    // the selection alone, even when nothing is selected.
    const bool wasEmpty = box_->count() == 0;
    box_->addItem(q(title));
    if (wasEmpty) box_->setCurrentIndex(0);
}

// --- check box ---------------------------------------------------------------

CheckBoxAdapter::CheckBoxAdapter(QCheckBox* box) : box_(box) {}

int CheckBoxAdapter::state() const { return box_ && box_->isChecked() ? 1 : 0; }

void CheckBoxAdapter::setState(int state) {
    // Emits toggled if the state changes, but never clicked.
    if (box_) box_->setChecked(state != 0);
}

// --- window ------------------------------------------------------------------

WindowAdapter::WindowAdapter(QWidget* window) : window_(window) {}

bool WindowAdapter::isVisible() const { return window_ && window_->isVisible(); }

void WindowAdapter::setVisible(bool visible) {
    if (!window_) return;
    if (!visible) {
        window_->hide();
        return;
    }
    // For a window already on screen show changes nothing; raise and activateWindow bring it to
    // the front with the keyboard.
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void WindowAdapter::showWithoutFocus() {
    if (!window_ || window_->isVisible()) return;
    // Asked before show, after which this window may be the active one. The QPointer covers a
    // window deleted in the meantime.
    QPointer<QWidget> working = QApplication::activeWindow();
    const bool before = window_->testAttribute(Qt::WA_ShowWithoutActivating);
    window_->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window_->show();
    // Restored so that a later plain show acts as the window was set up to.
    window_->setAttribute(Qt::WA_ShowWithoutActivating, before);
    // Not every window system honours the request (the offscreen one
    // activates every window it shows): the keyboard goes back to the
    // window that had it.
    if (working && working != window_) working->activateWindow();
}

void WindowAdapter::center() {
    if (!window_) return;
    QScreen* screen = window_->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The frame is known once the window manager has framed the window;
    // before that the window's own size is the best guess.
    QRect frame = window_->frameGeometry();
    // Takes the larger of size hint and current size in each direction, since a window not yet
    // shown may not have been laid out.
    if (!window_->isVisible() || frame.size().isEmpty()) frame = QRect(QPoint(), window_->sizeHint().expandedTo(window_->size()));
    // On an available area of 1920 by 1040 at (0, 0) the centre is (959, 519), so an 800 by 600
    // frame goes to (559, 219).
    QPoint topLeft = available.center() - QPoint(frame.width() / 2, frame.height() / 2);
    // A frame larger than the area would start off screen: 2200 wide on that area gives 959 - 1100
    // = -141, raised to 0. The top left corner stays reachable and the excess runs off right and
    // bottom.
    topLeft.setX(std::max(topLeft.x(), available.left()));
    topLeft.setY(std::max(topLeft.y(), available.top()));
    window_->move(topLeft);   // a window's position is that of its frame
}

void WindowAdapter::close() {
    // Hiding sends no close event, so a window's closeEvent handler does not take this for the
    // operator closing it.
    if (window_) window_->hide();
}

std::string WindowAdapter::title() const { return window_ ? s(window_->windowTitle()) : std::string(); }

void WindowAdapter::setTitle(const std::string& title) {
    if (window_) window_->setWindowTitle(q(title));
}

// --- box ---------------------------------------------------------------------

BoxAdapter::BoxAdapter(QFrame* frame)
    : frame_(frame), type_(frame->frameShape() == QFrame::NoFrame ? ui::BorderType::None : ui::BorderType::Groove) {}

void BoxAdapter::setBorderType(ui::BorderType type) {
    type_ = type;
    if (frame_) applyBorder(frame_, type);
}

void BoxAdapter::applyBorder(QFrame* frame, ui::BorderType type) {
    // QFrame keeps its line inside its contents margins. Without the line,
    // margins as wide as the line keep the contents put; with it, the frame
    // sets them itself from the whole rectangle.
    const int groove = 2 * frame->lineWidth() + frame->midLineWidth();
    // The order differs between the branches because setFrameStyle recomputes the margins. None
    // therefore sets its own afterwards, and Groove clears the old ones first, or the line would
    // be drawn inside them. A line width of 1 and mid-line width of 0 give margins of 2.
    if (type == ui::BorderType::None) {
        frame->setFrameStyle(QFrame::NoFrame);
        frame->setContentsMargins(groove, groove, groove, groove);
    } else {
        frame->setContentsMargins(0, 0, 0, 0);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    }
}

}  // namespace ui_qt
