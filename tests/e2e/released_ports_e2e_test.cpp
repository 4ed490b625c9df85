// Ports that were probed and let go once the reader is found: each one's
// reading thread ends, and letting them go does not hold up the filter
// check.
#include <QDir>
#include <QFile>

#include "e2e/fault_tour_fixture.h"
#include "support/qt_events.h"

namespace fault_tour {
namespace {

// The program's threads that read a serial line ("serial <port>").
int serialThreads(qint64 pid) {
    int count = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + "/" + task + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("serial ")) ++count;
    }
    return count;
}

TEST_F(FaultTour, ReleasedPortsLeaveNoThreadBehind) {
    std::vector<e2e::Simulator*> devices;
    for (int i = 0; i < 4; ++i)
        devices.push_back(&startDevice(QStringLiteral("other%1").arg(i), {"--personality", "silent"}));
    devices.push_back(&startReader());
    startProgram(devices);
    ASSERT_NO_FATAL_FAILURE(waitForFilters());

    const qint64 pid = program().process().processId();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return serialThreads(pid) == 1; }, patience(5s)))
        << serialThreads(pid) << " reading threads for one port in use";
    // The reader's own line still works.
    ASSERT_NO_FATAL_FAILURE(measureAndCheck(Choice{}));
    EXPECT_EQ(serialThreads(pid), 1);
}

}  // namespace
}  // namespace fault_tour
