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
    storage::ArchiveEffects effects = recorder.readOutArrived(read);
    EXPECT_FALSE(effects.alert);
    EXPECT_EQ(archive->loadStored(read.id).value.provenance.host, "bench-3");

    core::ReadOut loaded = testing_support::sampleReadOut(2);
    loaded.source = core::ReadOut::Source::File;
    recorder.readOutArrived(loaded);
    EXPECT_TRUE(loaded.id.empty());
    EXPECT_EQ(archive->count({}).value, 1);

    RawConnection other(path());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.exec("UPDATE reads SET note = 'held'"));
    core::ReadOut second = testing_support::sampleReadOut(3);
    effects = recorder.readOutArrived(second);
    ASSERT_TRUE(effects.alert);
    EXPECT_EQ(effects.alert->message, "The archive is in use by another copy of the program.");
    EXPECT_EQ(effects.status, "The last read is not archived.");
    core::ReadOut third = testing_support::sampleReadOut(4);
    effects = recorder.readOutArrived(third);
    EXPECT_FALSE(effects.alert);
    EXPECT_EQ(effects.status, "2 reads are not archived.");

    ASSERT_TRUE(other.exec("ROLLBACK"));
    core::ReadOut fourth = testing_support::sampleReadOut(5);
    effects = recorder.readOutArrived(fourth);
    EXPECT_FALSE(effects.alert);
    EXPECT_EQ(effects.status, "");
    EXPECT_FALSE(fourth.id.empty());

    EXPECT_EQ(recorder.pendingChanged(3).status, "3 reads wait to be sent to the archive server.");
    EXPECT_EQ(recorder.pendingChanged(0).status, "");
    EXPECT_EQ(recorder.serverFault({storage::FaultKind::LoginRefused, ""}).alert->message,
              "The archive server refused the login.");
}
