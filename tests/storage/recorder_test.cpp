// The controller's side: a read is stored with its provenance and gets its
// id; a fault is told once by alert until the archive works again.
#include <gtest/gtest.h>

#include <QDir>

#include "storage/archive_fixture.h"
#include "storage/archive_recorder.h"
#include "support/sample_read_out.h"

using storage_test::ArchiveFolder;
using storage_test::RawConnection;

TEST_F(ArchiveFolder, RecorderStoresReaderReadsAndTellsAFaultOnce) {
    auto archive = openArchive(false, 0);
    storage::ArchiveRecorder recorder(*archive, storage_test::testProvenance());

    core::ReadOut read = testing_support::sampleReadOut(1);
    // A stored read gets its id written back into the caller's object, which is why the next check
    // can load it by `read.id`.
    storage::ArchiveEffects effects = recorder.readOutArrived(read);
    EXPECT_FALSE(effects.alert);
    EXPECT_EQ(archive->loadStored(read.id).value.provenance.host, "bench-3");

    core::ReadOut loaded = testing_support::sampleReadOut(2);
    // A read that came from a file is not archived: its id stays empty and the count stays at the
    // one reader read.
    loaded.source = core::ReadOut::Source::File;
    recorder.readOutArrived(loaded);
    EXPECT_TRUE(loaded.id.empty());
    EXPECT_EQ(archive->count({}).value, 1);

    RawConnection other(path());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the recorder's stores fail until the
    // ROLLBACK below, while reading still works.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.exec("UPDATE reads SET note = 'held'"));
    core::ReadOut second = testing_support::sampleReadOut(3);
    effects = recorder.readOutArrived(second);
    ASSERT_TRUE(effects.alert);
    EXPECT_EQ(effects.alert->message, "The archive is in use by another copy of the program.");
    EXPECT_EQ(effects.status, "The last read is not archived.");
    core::ReadOut third = testing_support::sampleReadOut(4);
    // The fault is the same as before, so there is no second alert; only the status goes on
    // counting the kept reads.
    effects = recorder.readOutArrived(third);
    EXPECT_FALSE(effects.alert);
    EXPECT_EQ(effects.status, "2 reads are not archived.");

    // Kept in memory meanwhile, and written once the archive takes reads.
    EXPECT_EQ(recorder.kept(), 2u);
    // The lock is still held, so this attempt writes nothing and both reads stay kept.
    EXPECT_EQ(recorder.retryKept().status, "2 reads are not archived.");
    EXPECT_EQ(storage::lostText(recorder.kept()), "2 reads could not be archived and are lost.");
    ASSERT_TRUE(other.exec("ROLLBACK"));
    core::ReadOut fourth = testing_support::sampleReadOut(5);
    // The arrival of a new read also writes the two kept ones, so the status is empty again.
    effects = recorder.readOutArrived(fourth);
    EXPECT_FALSE(effects.alert);
    EXPECT_EQ(effects.status, "");
    EXPECT_FALSE(fourth.id.empty());
    EXPECT_EQ(recorder.kept(), 0u);
    // One read from before the lock, two kept ones and the fourth make 4; the one loaded from a
    // file is not among them.
    EXPECT_EQ(archive->count({}).value, 4);
    EXPECT_EQ(storage::lostText(recorder.kept()), "");

    // Reads waiting for the server are already in the local archive, so they are reported apart
    // from the kept ones, whose number is 0 here.
    EXPECT_EQ(recorder.pendingChanged(3).status, "3 reads wait to be sent to the archive server.");
    EXPECT_EQ(recorder.pendingChanged(0).status, "");
    EXPECT_EQ(recorder.serverFault({storage::FaultKind::LoginRefused, ""}).alert->message,
              "The archive server refused the login.");
}

// Tried again without a new read (as at quit): written once the lock is gone.
TEST_F(ArchiveFolder, RecorderWritesKeptReadsWhenTriedAgain) {
    auto archive = openArchive(false, 0);
    storage::ArchiveRecorder recorder(*archive, storage_test::testProvenance());
    RawConnection other(path());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.exec("CREATE TABLE held (x INTEGER)"));
    core::ReadOut read = testing_support::sampleReadOut(1);
    // The read is kept together with the provenance in force at this moment, which the host check
    // at the end relies on.
    EXPECT_TRUE(recorder.readOutArrived(read).alert);
    EXPECT_EQ(recorder.kept(), 1u);
    // The next reads are someone else's; the kept one stays its maker's.
    storage::Provenance next = storage_test::testProvenance();
    next.host = "ipv4:10.0.4.9";
    recorder.setProvenance(next);
    ASSERT_TRUE(other.exec("ROLLBACK"));
    // No read arrives after the rollback, so this call alone must write the kept one.
    const storage::ArchiveEffects effects = recorder.retryKept();
    EXPECT_EQ(effects.status, "");
    EXPECT_FALSE(effects.alert);
    EXPECT_EQ(recorder.kept(), 0u);
    EXPECT_EQ(archive->count({}).value, 1);
    const storage::HistoryRow row = archive->history({}, std::nullopt, 0, 1).value.rows.at(0);
    EXPECT_EQ(row.measurementFilter, read.measurementFilter);
    // The host is still the one from the arrival, not the address set while the read was waiting.
    EXPECT_EQ(row.host, "bench-3");
}
