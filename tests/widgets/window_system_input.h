#pragma once
// Operator input as the window system hands it over: put in Qt's queue of
// window-system events and taken from there when the event loop next looks,
// so that input arriving while the program waits in a pause meets the pause
// as a real click or key does. (gui_input.h delivers at once instead.)
#include <QPointF>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace queued_input {

inline ulong nextTimestamp() {
    static ulong timestamp = 1000000;
    return timestamp += 1000;
}

// A left click in the middle of `widget`.
inline void click(QWidget* widget) {
    using Queue = QWindowSystemInterface::AsynchronousDelivery;
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPointF local = widget->mapTo(top, QPointF(widget->width() / 2.0, widget->height() / 2.0));
    const QPointF global = top->mapToGlobal(local);
    QWindowSystemInterface::handleMouseEvent<Queue>(window, nextTimestamp(), local, global, Qt::LeftButton,
                                                    Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queue>(window, nextTimestamp(), local, global, Qt::NoButton,
                                                    Qt::LeftButton, QEvent::MouseButtonRelease);
}

// A key pressed and released in the window of `widget`.
inline void key(QWidget* widget, Qt::Key code, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    using Queue = QWindowSystemInterface::AsynchronousDelivery;
    QWindow* window = widget->window()->windowHandle();
    QWindowSystemInterface::handleKeyEvent<Queue>(window, nextTimestamp(), QEvent::KeyPress, code, mods, text);
    QWindowSystemInterface::handleKeyEvent<Queue>(window, nextTimestamp(), QEvent::KeyRelease, code, mods, text);
}

// The window manager's close button.
inline void close(QWidget* widget) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(widget->window()->windowHandle());
}

}  // namespace queued_input
