// The program's archive without a server: reads are kept here only, and a
// fault at opening comes back from every store until the file opens.
#include <gtest/gtest.h>

#include "archive_qt/archive_service.h"
#include "storage/archive_fixture.h"
#include "support/sample_read_out.h"

using storage_test::ArchiveFolder;
using storage_test::RawConnection;

TEST_F(ArchiveFolder, LocalOnlyServiceKeepsNothingWaiting) {
    archive_qt::ArchiveConfig config;
    config.path = path(QStringLiteral("sub/dir/archive.sqlite"));   // folders made on first use
    archive_qt::ArchiveService service(config);
    // open() answers with a fault that counts as true when something went wrong, so success is
    // checked with ASSERT_FALSE.
    ASSERT_FALSE(service.open());
    const storage::Provenance who = archive_qt::currentProvenance();
    EXPECT_FALSE(who.programVersion.empty());
    EXPECT_FALSE(who.login.empty());
    EXPECT_FALSE(who.host.empty());
    const storage::Result<std::string> stored = service.store(testing_support::sampleReadOut(1), who);
    ASSERT_TRUE(stored.ok()) << stored.fault.detail;
    ASSERT_FALSE(service.setNote(stored.value, "Plate 1", std::chrono::system_clock::now()));
    EXPECT_EQ(service.pendingCount().value, 0);
    // Well 95 is the last of the plate's 96, so a read that came back cut short would show here.
    EXPECT_EQ(service.load(stored.value).value.wells[95].measurement,
              testing_support::sampleReadOut(1).wells[95].measurement);
}

TEST_F(ArchiveFolder, ServiceFaultAtOpeningComesBackFromEachStoreUntilTheFileOpens) {
    {
        // The scope closes the archive again before the raw connection changes its version.
        auto archive = openArchive();
    }
    {
        RawConnection raw(path());
        // arg() fills both places of %1, so version and oldest_writer each end up one above
        // kSchemaVersion.
        ASSERT_TRUE(raw.exec(QStringLiteral("UPDATE schema_info SET version = %1, oldest_writer = %1").arg(storage::kSchemaVersion + 1)));
    }
    archive_qt::ArchiveConfig config;
    config.path = path();
    archive_qt::ArchiveService service(config);
    EXPECT_EQ(service.open().kind, storage::FaultKind::NewerSchema);
    // Two rounds, because the fault must come back from a later store too, not just from the first
    // one after opening.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(service.store(testing_support::sampleReadOut(i), {}).fault.kind, storage::FaultKind::NewerSchema);
    {
        RawConnection raw(path(), QStringLiteral("mend"));
        // oldest_writer stays one above: putting version back is enough for the store below, which
        // succeeds without another open().
        ASSERT_TRUE(raw.exec(QStringLiteral("UPDATE schema_info SET version = %1").arg(storage::kSchemaVersion)));
    }
    EXPECT_TRUE(service.store(testing_support::sampleReadOut(3), {}).ok());
}

TEST_F(ArchiveFolder, PendingCountsReadsNotItems) {
    auto archive = openArchive(true);
    const std::string a = archive->store(testing_support::sampleReadOut(1), {}).value;
    ASSERT_FALSE(archive->setNote(a, "one", std::chrono::system_clock::now()));
    ASSERT_FALSE(archive->setNote(a, "two", std::chrono::system_clock::now()));
    archive->store(testing_support::sampleReadOut(2), {});
    // Four calls went in, two of them notes on the first read, but they concern two reads, so the
    // count is 2.
    EXPECT_EQ(archive->pendingCount().value, 2);
}
