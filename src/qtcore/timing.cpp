#include "qtcore/timing.h"

#include "qtcore/modal_gate.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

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
    for (;;) {
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        wake.start(std::chrono::ceil<std::chrono::milliseconds>(left));
        loop.exec(QEventLoop::ExcludeSocketNotifiers);
    }
}

void QtPause::takeInput() {
    if (!QCoreApplication::instance()) return;
    const ModalGate::Scope held;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ModalGate::instance().runKeptInput();
}

}  // namespace qtcore
