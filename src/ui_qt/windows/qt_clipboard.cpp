/*
 * Clears Qt's application clipboard or puts text on it, fetching the clipboard at each call and
 * doing nothing without one.
 */
#include <QClipboard>
#include <QGuiApplication>

#include "ui_qt/windows/qt_clipboard.h"

namespace ui_qt {

void QtClipboard::clear() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

void QtClipboard::writeText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
}

}  // namespace ui_qt
