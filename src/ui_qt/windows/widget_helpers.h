#pragma once
// Small helpers the four windows share.
#include <QString>

class QAbstractButton;
class QKeySequence;
class QWidget;

namespace ui_qt {

// The label as read aloud: the mnemonic marker removed.
QString plainLabel(const QString& label);

// Names the button after its visible label.
void nameAfterLabel(QAbstractButton* button);

// A window-wide key sequence that presses `button` (when it is enabled and
// shown); the tool tip tells the key.
void addShortcut(QWidget* window, const QKeySequence& keys, QAbstractButton* button, const QString& toolTip);

// Secondary text: drawn in the placeholder colour.
void dim(QWidget* label);

// Sets object name and accessible name in one go.
template <class W>
W* named(W* widget, const char* objectName, const QString& accessibleName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setAccessibleName(accessibleName);
    return widget;
}

}  // namespace ui_qt
