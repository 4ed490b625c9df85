/*
 * Supplies timers, a pause, console output and process exit from Qt and the standard library.
 */
#include "qt/qt_services.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace ui_qt {

void QtTimers::singleShot(std::chrono::milliseconds delay, std::function<void()> action) {
    // With the application object as context, the action runs in its thread, from the event loop.
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(action));
}

void QtPause::pause(std::chrono::microseconds duration) {
    // Blocks the calling thread, its event loop included. The check also keeps a negative count
    // from becoming a huge unsigned one.
    if (duration.count() > 0) QThread::usleep(static_cast<unsigned long>(duration.count()));
}

void StdoutConsole::line(const std::string& text) { std::cout << text << std::endl; }

void ExitProcess::exit(int status) {
    std::cout.flush();
    std::fflush(stdout);
    std::exit(status);
}

}  // namespace ui_qt
