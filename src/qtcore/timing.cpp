#include "qtcore/timing.h"

#include "qtcore/modal_gate.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace qtcore {

void QtTimers::singleShot(std::chrono::milliseconds delay, std::function<void()> action) {
    // A timer that comes due in a pause or under an alert waits like reader
    // data. Precise: a series' next read is due to the millisecond, and a
    // coarse timer may be off by 5 % of its delay.
    QTimer::singleShot(delay, Qt::PreciseTimer, QCoreApplication::instance(),
                       [action = std::move(action)] { ModalGate::instance().deliver(action); });
}

void BlockingPause::pause(std::chrono::microseconds duration) {
    if (duration.count() > 0) QThread::usleep(static_cast<unsigned long>(duration.count()));
}

void QtPause::pause(std::chrono::microseconds duration) {
    if (duration.count() <= 0) return;
    const auto end = std::chrono::steady_clock::now() + duration;
    if (!QCoreApplication::instance()) {
        QThread::usleep(static_cast<unsigned long>(duration.count()));
        return;
    }
    // The windows keep painting; reader data, port events and timers wait
    // until the pause is over, the test driver too; the operator's input is
    // thrown away (see ModalGate::PauseScope).
    const ModalGate::Scope held;
    const ModalGate::PauseScope pausing;   // after `held`: this loop is the pause
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The event loop's timers count whole milliseconds and often wake one
    // or two late: the loop ends a little before the end and the rest is
    // slept, so the next command leaves on time.
    constexpr auto kSlept = std::chrono::milliseconds(2);
    for (;;) {
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= kSlept) break;
        wake.start(std::chrono::floor<std::chrono::milliseconds>(left - kSlept) + std::chrono::milliseconds(1));
        loop.exec(QEventLoop::ExcludeSocketNotifiers);
    }
    std::this_thread::sleep_until(end);
}

void QtPause::takeInput() {
    if (!QCoreApplication::instance()) return;
    const ModalGate::Scope held;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ModalGate::instance().runKeptInput();
}

}  // namespace qtcore
