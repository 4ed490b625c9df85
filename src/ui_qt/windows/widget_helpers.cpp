/*
 * Adjusts widgets in place for screen readers, keyboard and palette; nameAfterLabel() goes through
 * plainLabel() so that mnemonic markers are not read aloud.
 */
#include "ui_qt/windows/widget_helpers.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QPalette>
#include <QShortcut>
#include <QWidget>

namespace ui_qt {

QString plainLabel(const QString& label) {
    // A doubled marker stands for one literal ampersand and a single one vanishes: "&Save && Exit"
    // becomes "Save & Exit".
    QString out;
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] != u'&') {
            out += label[i];
        } else if (i + 1 < label.size() && label[i + 1] == u'&') {
            out += u'&';
            ++i;
        }
    }
    return out;
}

void dim(QWidget* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
}

void nameAfterLabel(QAbstractButton* button) { button->setAccessibleName(plainLabel(button->text())); }

void addShortcut(QWidget* window, const QKeySequence& keys, QAbstractButton* button, const QString& toolTip) {
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    // With the button as context object, Qt drops the connection when the button is destroyed, so
    // the captured pointer is not used after that.
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisible()) button->animateClick();
    });
    button->setToolTip(toolTip + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QStringLiteral(")"));
}

}  // namespace ui_qt
