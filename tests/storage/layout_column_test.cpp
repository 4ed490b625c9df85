// The plate layout kept with each archived read: NULL for a read without
// one, the layout file text back whole for a read with one, and an archive
// of the version before layouts brought forward with its reads untouched.
#include <gtest/gtest.h>

#include "storage/archive_fixture.h"
#include "storage/schema.h"
#include "support/layout_plate.h"
#include "support/sample_read_out.h"

using storage_test::ArchiveFolder;
using storage_test::RawConnection;

TEST_F(ArchiveFolder, LayoutComesBackWithItsReadAndIsNullWithoutOne) {
    auto archive = openArchive();
    core::ReadOut with = layout_plate::read();
    // With the id empty, the archive assigns one, and the test must use the id returned by store()
    // from here on.
    with.id.clear();
    const auto stored = archive->store(with, storage_test::testProvenance());
    ASSERT_TRUE(stored.ok()) << stored.fault.detail;
    const auto plain = archive->store(testing_support::sampleReadOut(3), storage_test::testProvenance());
    ASSERT_TRUE(plain.ok());

    EXPECT_EQ(archive->load(stored.value).value.layout, with.layout);
    // NULL in the column is read back as an empty text, so load() alone cannot show which of the
    // two is stored; the query below can.
    EXPECT_EQ(archive->load(plain.value).value.layout, "");
    RawConnection raw(path());
    EXPECT_TRUE(raw.value(QStringLiteral("SELECT layout IS NULL FROM reads WHERE id = '%1'")
                              .arg(QString::fromStdString(plain.value)))
                    .toBool());
}

TEST_F(ArchiveFolder, ArchiveFromBeforeLayoutsGainsTheColumnAndKeepsItsReads) {
    {
        RawConnection raw(path());
        ASSERT_TRUE(raw.ok());
        // Running only the steps up to version 2 builds the file as it was before the layout
        // column. The block ends before the archive is opened, which closes this connection first.
        for (const storage::Migration& step : storage::migrations(storage::Dialect::Sqlite))
            if (step.version <= 2)
                for (const std::string& statement : step.statements)
                    ASSERT_TRUE(raw.exec(QString::fromStdString(statement))) << statement;
        // The steps are run by hand here, so the version is set to 2 explicitly; the upgrade
        // starts from the number in this table.
        ASSERT_TRUE(raw.exec("UPDATE schema_info SET version = 2"));
        // A read in the old form, with no layout column named. Its id, filter and raw reply are
        // enough for load() to find it after the upgrade.
        ASSERT_TRUE(raw.exec(
            "INSERT INTO reads (id, source, failed, measurement_filter, reference_filter, shake_mode, shake_seconds,"
            " started_ms, arrived_ms, utc_offset_s, port, stable_name, raw, date_label, filter_label,"
            " reference_label, series_id, cycle, elapsed_s, program_version, login, host, note) VALUES"
            " ('6f1c2e0a-0000-4000-8000-000000000002', 'reader', 0, '450', '', '', 0, 1000, 2000, 0, 'ttyUSB0', '',"
            " 'RNer00', '2025-01-02 10:00:00 ', 'Filter: 450', '', '', 0, 0, '0.1', 'lab', 'pc', '')"));
    }
    // Opening the archive is what brings the file forward; the checks below need no separate
    // upgrade call.
    auto archive = openArchive();
    RawConnection raw(path(), "after");
    EXPECT_EQ(raw.value("SELECT version FROM schema_info").toInt(), storage::kSchemaVersion);
    const auto old = archive->load("6f1c2e0a-0000-4000-8000-000000000002");
    ASSERT_TRUE(old.ok()) << old.fault.detail;
    EXPECT_EQ(old.value.layout, "");
    EXPECT_EQ(old.value.measurementFilter, "450");
    core::ReadOut with = layout_plate::read();
    // This read keeps the id it came with, so it can be loaded by with.id, unlike a read stored
    // with an empty id.
    ASSERT_TRUE(archive->store(with, {}).ok());
    EXPECT_EQ(archive->load(with.id).value.layout, with.layout);
}

TEST_F(ArchiveFolder, LayoutIsAppliedChangedAndRemovedOnAnArchivedRead) {
    auto archive = openArchive();
    const std::string id = archive->store(testing_support::sampleReadOut(4), {}).value;
    const std::string layout = layout_plate::read().layout;
    // setLayout() returns a fault that counts as true when something went wrong, so false means
    // success.
    ASSERT_FALSE(archive->setLayout(id, layout));
    EXPECT_EQ(archive->load(id).value.layout, layout);
    // Changing the layout must leave the measured values alone; one well is compared with the
    // sample it was made from.
    EXPECT_EQ(archive->load(id).value.wells[5].value, testing_support::sampleReadOut(4).wells[5].value);
    // An empty text removes the layout, so there is no separate call for that.
    ASSERT_FALSE(archive->setLayout(id, ""));
    EXPECT_EQ(archive->load(id).value.layout, "");
    // An id that is not in the archive gives NotFound instead of passing silently as a change to
    // no rows.
    EXPECT_EQ(archive->setLayout("6f1c2e0a-0000-4000-8000-00000000dead", layout).kind, storage::FaultKind::NotFound);
    EXPECT_EQ(archive->pendingCount().value, 0);   // no server: nothing waits
}
