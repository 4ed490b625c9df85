#pragma once
// Operator input through the window system's own entry points (those QTest
// uses), so shortcuts, focus, modality and hit testing all take part.
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QPointF>
#include <QWidget>
#include <QWindow>
#include <functional>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
QT_END_NAMESPACE

namespace gui {

// Processes events until `done` holds or five seconds have passed.
inline bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Shows the window and waits until it is on screen and active.
inline bool showActive(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    return waitFor([window] { return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed() &&
                                     QApplication::activeWindow() == window; });
}

// A left click delivered to the window of `widget`: in its middle, or on the
// box of a check box.
inline void click(QWidget* widget) {
    static int timestamp = 1;
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPointF at = qobject_cast<QCheckBox*>(widget) ? QPointF(widget->height() / 2.0, widget->height() / 2.0)
                                                         : QPointF(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF local = widget->mapTo(top, at);
    const QPointF global = top->mapToGlobal(local);
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, timestamp += 1000);
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, timestamp += 1000);
    QCoreApplication::processEvents();
}

// A key press and release in `window`, as typed on the keyboard.
inline void key(QWidget* window, Qt::Key code, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QWindow* handle = window->window()->windowHandle();
    qt_handleKeyEvent(handle, QEvent::KeyPress, code, mods, text, false, 1);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, code, mods, text, false, 1);
    QCoreApplication::processEvents();
}

}  // namespace gui
