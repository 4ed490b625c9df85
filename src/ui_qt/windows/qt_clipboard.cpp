// The clipboard needs the GUI module; the other services of qt_services.h
// need Qt Core only, so they live apart from it.
#include <QClipboard>
#include <QGuiApplication>

#include "qtcore/qt_services.h"

namespace ui_qt {

void QtClipboard::clear() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

void QtClipboard::writeText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
}

}  // namespace ui_qt
