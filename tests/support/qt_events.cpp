/*
 * Runs the Qt event loop from inside a test body, for a fixed time or until a condition holds.
 * Both waits spin a local QEventLoop, which needs an application object, so ensureCoreApplication
 * comes first.
 */
#include "support/qt_events.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace testing_support {

void ensureCoreApplication() {
    if (QCoreApplication::instance()) return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    // Kept for the whole program: ports and buses outlive single tests.
    new QCoreApplication(argc, argv);
}

bool processEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QDeadlineTimer deadline(limit);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    QCoreApplication::processEvents();
    if (!done()) {
        // Without this timer a quiet loop would never look at the condition or the deadline again.
        check.start(10);
        loop.exec();
    }
    return done();
}

void processEventsFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace testing_support
