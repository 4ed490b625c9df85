// Reads written on the archive's own thread: store() gives the id at once,
// the read reaches the file in order, what cannot be written comes back
// whole to be kept, and nothing queued is lost at the end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "archive_qt/archive_service.h"
#include "storage/archive_fixture.h"
#include "storage/archive_recorder.h"
#include "support/sample_read_out.h"

using storage_test::ArchiveFolder;
using storage_test::RawConnection;

namespace {

// Hears the writer's news on the test's thread; `until` runs the event loop
// until the count of news reaches it.
class Heard : public storage::ArchiveListener {
public:
    void pendingChanged(std::int64_t) override {}
    void serverFault(const storage::Fault&) override {}
    void serverBack() override {}
    void readWritten(const std::string& id) override { written.push_back(id), told(); }
    void readNotWritten(const core::ReadOut& readOut, const storage::Fault& fault) override {
        failed.push_back(readOut.id);
        faults.push_back(fault.kind);
        told();
    }
    // The loop ends on the news it waits for; the timer only keeps a
    // broken build from hanging the suite.
    bool until(std::size_t news) {
        if (written.size() + failed.size() >= news) return true;
        wanted_ = news;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop_, [this] { loop_.exit(1); });
        guard.start(30000);
        return loop_.exec() == 0;
    }

    std::vector<std::string> written, failed;
    std::vector<storage::FaultKind> faults;

private:
    void told() {
        if (written.size() + failed.size() >= wanted_) loop_.exit(0);
    }
    QEventLoop loop_;
    std::size_t wanted_ = 0;
};

archive_qt::ArchiveConfig onThread(const QString& path) {
    archive_qt::ArchiveConfig config;
    config.path = path;
    config.writeOnThread = true;
    return config;
}

void makeSchemaNewer(const QString& path, int by) {
    RawConnection raw(path, QStringLiteral("newer"));
    const QString sql = by == 0 ? QStringLiteral("UPDATE schema_info SET version = %1")
                                : QStringLiteral("UPDATE schema_info SET version = %1, oldest_writer = %1");
    ASSERT_TRUE(raw.exec(sql.arg(storage::kSchemaVersion + by)));
}

}  // namespace

TEST_F(ArchiveFolder, WriteThreadGivesTheIdAtOnceAndWritesInOrder) {
    archive_qt::ArchiveService service(onThread(path()));
    ASSERT_FALSE(service.open());
    EXPECT_TRUE(service.storesLater());
    Heard heard;
    service.setListener(&heard);
    std::vector<std::string> ids;
    for (int i = 0; i < 4; ++i) {
        const auto stored = service.store(testing_support::sampleReadOut(i), storage_test::testProvenance());
        ASSERT_TRUE(stored.ok());
        EXPECT_EQ(stored.value.size(), 36u);
        ids.push_back(stored.value);
    }
    ASSERT_TRUE(heard.until(4));
    EXPECT_EQ(heard.written, ids);
    EXPECT_TRUE(heard.failed.empty());
    // The service's own connection finds each, as the history does.
    for (const std::string& id : ids) EXPECT_TRUE(service.load(id).ok()) << id;
    RawConnection raw(path());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM reads")).toInt(), 4);
}

TEST_F(ArchiveFolder, WriteThreadGivesBackTheReadItCouldNotWriteAndTheRecorderKeepsIt) {
    { openArchive(); }
    makeSchemaNewer(path(), 1);
    archive_qt::ArchiveService service(onThread(path()));
    EXPECT_EQ(service.open().kind, storage::FaultKind::NewerSchema);
    Heard heard;
    service.setListener(&heard);
    storage::ArchiveRecorder recorder(service, storage_test::testProvenance());
    core::ReadOut read = testing_support::sampleReadOut(7);
    read.source = core::ReadOut::Source::Reader;
    // Queued: nothing to tell yet, and the read has its id.
    const storage::ArchiveEffects queued = recorder.readOutArrived(read);
    EXPECT_FALSE(queued.alert);
    EXPECT_FALSE(queued.status);
    ASSERT_EQ(read.id.size(), 36u);
    ASSERT_TRUE(heard.until(1));
    ASSERT_EQ(heard.failed, std::vector<std::string>{read.id});
    EXPECT_EQ(heard.faults, std::vector<storage::FaultKind>{storage::FaultKind::NewerSchema});
    const storage::ArchiveEffects told = recorder.notWritten(read, {storage::FaultKind::NewerSchema, ""});
    EXPECT_TRUE(told.alert);
    EXPECT_EQ(told.status, "The last read is not archived.");
    EXPECT_EQ(recorder.kept(), 1u);

    // Mended: the kept read goes with the retry, under the same id.
    makeSchemaNewer(path(), 0);
    recorder.retryKept();
    EXPECT_EQ(recorder.kept(), 0u);
    EXPECT_TRUE(service.finishWrites().empty());
    RawConnection raw(path());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT id FROM reads")).toString().toStdString(), read.id);
    EXPECT_EQ(recorder.written(read.id).status, "");
}

// Quitting: what was queued a moment before is in the file once the
// service is gone (finishWrites, then the end of the thread).
TEST_F(ArchiveFolder, WriteThreadWritesEverythingQueuedBeforeItEnds) {
    std::vector<std::string> ids;
    {
        archive_qt::ArchiveService service(onThread(path()));
        ASSERT_FALSE(service.open());
        for (int i = 0; i < 3; ++i) ids.push_back(service.store(testing_support::sampleReadOut(i, i % 2 == 0), {}).value);
        EXPECT_TRUE(service.finishWrites().empty());
        ids.push_back(service.store(testing_support::sampleReadOut(9), {}).value);
    }
    RawConnection raw(path());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM reads")).toInt(), 4);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM wells")).toInt(), 4 * 96);
    for (const std::string& id : ids)
        EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM reads WHERE id = '%1'").arg(QString::fromStdString(id)))
                      .toInt(),
                  1);
}
