// Faults of the archive file come back as values naming the cause, and
// nothing already archived is damaged.
#include <gtest/gtest.h>

#include <QDir>

#include "results/scratch_mount.h"
#include "storage/archive_fixture.h"
#include "support/sample_read_out.h"

using storage_test::ArchiveFolder;
using storage_test::RawConnection;
using testing_support::sampleReadOut;

TEST_F(ArchiveFolder, LockedByAnotherWriterThenFreeAgain) {
    // With no busy timeout, the blocked store below returns at once instead of waiting for the
    // lock.
    auto archive = openArchive(false, 0);
    ASSERT_TRUE(archive->store(sampleReadOut(1), {}).ok());
    RawConnection other(path());
    // IMMEDIATE takes SQLite's write lock at the start, and the open transaction holds it until
    // the ROLLBACK below.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.exec("UPDATE reads SET note = 'held'"));

    // The lock must come back as a fault of its own kind, with no id stored, because alertFor()
    // picks the user's message from that kind.
    const storage::Result<std::string> blocked = archive->store(sampleReadOut(2), {});
    EXPECT_EQ(blocked.fault.kind, storage::FaultKind::Locked) << blocked.fault.detail;
    const ui::Alert alert = storage::alertFor(blocked.fault, storage::FaultPlace::LocalArchive);
    EXPECT_EQ(alert.message, "The archive is in use by another copy of the program.");
    EXPECT_NE(alert.informative.find("The read is shown but not archived."), std::string::npos);
    // Reading goes on while another copy writes.
    EXPECT_EQ(archive->count({}).value, 1);

    ASSERT_TRUE(other.exec("ROLLBACK"));
    EXPECT_TRUE(archive->store(sampleReadOut(3), {}).ok());
    // Two reads, from the first and the third store; the blocked one was not kept for later.
    EXPECT_EQ(archive->count({}).value, 2);
}

class ScratchVolume : public ArchiveFolder {
protected:
    // The mount point is a folder inside the test's temporary folder, so the base class must have
    // set that up first.
    void SetUp() override {
        ArchiveFolder::SetUp();
        mountPoint = path(QStringLiteral("volume"));
        ASSERT_TRUE(QDir().mkpath(mountPoint));
    }
    QString mountPoint;
};

TEST_F(ScratchVolume, ReadOnlyVolumeIsNotWritable) {
    // Declared before the archives, so it is destroyed after them and the volume is not released
    // under an open file.
    results_test::ScratchMount mount(mountPoint.toStdString(), "size=4m");
    if (!mount.ok()) GTEST_SKIP() << "mounting a scratch volume needs CAP_SYS_ADMIN";
    const QString file = mountPoint + "/archive.sqlite";
    {
        // This block closes the archive before the remount, since Linux refuses to make a volume
        // read-only while a file on it is open for writing. There is no call to open(): store()
        // works on a fresh archive by itself.
        archive_qt::SqlArchive archive(storage_test::sqliteTarget(file), false);
        ASSERT_TRUE(archive.store(sampleReadOut(1), {}).ok());
    }
    ASSERT_TRUE(mount.remountReadOnly());
    struct Case {
        const char* name;
        QString file;
    };
    // The second path lies in a folder that does not exist and cannot be made on this volume, so
    // failing to create an archive must give the same fault as failing to write to one.
    for (const Case& c : {Case{"existing archive", file}, Case{"new archive", mountPoint + "/sub/archive.sqlite"}}) {
        SCOPED_TRACE(c.name);
        archive_qt::SqlArchive archive(storage_test::sqliteTarget(c.file), false);
        const storage::Result<std::string> stored = archive.store(sampleReadOut(2), {});
        EXPECT_EQ(stored.fault.kind, storage::FaultKind::NotWritable) << stored.fault.detail;
        EXPECT_EQ(storage::alertFor(stored.fault, storage::FaultPlace::LocalArchive).message,
                  "The archive file cannot be written.");
    }
}

TEST_F(ScratchVolume, FullDiskStopsTheWriteAndKeepsTheEarlierReads) {
    // The small size makes the volume run full after a modest number of reads.
    results_test::ScratchMount mount(mountPoint.toStdString(), "size=640k");
    if (!mount.ok()) GTEST_SKIP() << "mounting a scratch volume needs CAP_SYS_ADMIN";
    const QString file = mountPoint + "/archive.sqlite";
    std::vector<std::string> stored;
    storage::Fault fault;
    {
        archive_qt::SqlArchive archive(storage_test::sqliteTarget(file), false);
        // The loop ends at the first fault. The limit of 2000 only keeps it from running on if the
        // disk never fills, and the check of the fault kind would then fail.
        for (int i = 0; i < 2000 && !fault; ++i) {
            const storage::Result<std::string> r = archive.store(sampleReadOut(i), {});
            if (r.ok())
                stored.push_back(r.value);
            else
                fault = r.fault;
        }
        EXPECT_EQ(fault.kind, storage::FaultKind::DiskFull) << fault.detail;
        EXPECT_EQ(storage::alertFor(fault, storage::FaultPlace::LocalArchive).message,
                  "The disk holding the archive is full.");
        ASSERT_FALSE(stored.empty());
        // Still readable in the same session.
        EXPECT_EQ(archive.count({}).value, static_cast<std::int64_t>(stored.size()));
    }
    // The archive is closed by now, so this looks at what is really in the file and not at the
    // state of the writing session.
    RawConnection raw(file);
    EXPECT_EQ(raw.value("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(raw.value("SELECT count(*) FROM reads").toLongLong(), static_cast<long long>(stored.size()));
    // Exactly 96 wells for each stored read shows that the store that failed left no wells of its
    // own behind.
    EXPECT_EQ(raw.value("SELECT count(*) FROM wells").toLongLong(), 96LL * static_cast<long long>(stored.size()));
}
