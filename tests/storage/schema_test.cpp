// An archive of an older version is brought forward with its reads; one of
// a newer version, or a file that is not an archive, is left untouched.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include "storage/archive_fixture.h"
#include "storage/schema.h"
#include "support/sample_read_out.h"

using storage_test::ArchiveFolder;
using storage_test::RawConnection;

namespace {

// Hashes the file's whole content, so equal digests before and after a step mean that not one byte
// changed. A file that can't be opened gives an empty array.
QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The archive lives only inside this call, so it is destroyed before the caller takes its next
// digest. A fault that tests false means the open succeeded.
storage::Fault openFault(const QString& path) {
    archive_qt::SqlArchive archive(storage_test::sqliteTarget(path), false);
    return archive.open();
}

}  // namespace

TEST_F(ArchiveFolder, VersionOneArchiveIsMigratedWithItsReads) {
    {
        RawConnection raw(path());
        ASSERT_TRUE(raw.ok());
        // Only the first migration runs, so the file has version 1's tables and nothing that later
        // migrations add.
        for (const std::string& statement : storage::migrations(storage::Dialect::Sqlite).at(0).statements)
            ASSERT_TRUE(raw.exec(QString::fromStdString(statement))) << statement;
        ASSERT_TRUE(raw.exec("UPDATE schema_info SET version = 1"));
        ASSERT_TRUE(raw.exec(
            "INSERT INTO reads (id, source, failed, measurement_filter, reference_filter, shake_mode, shake_seconds,"
            " started_ms, arrived_ms, utc_offset_s, port, stable_name, raw, date_label, filter_label,"
            " reference_label, series_id, cycle, elapsed_s, program_version, login, host, note) VALUES"
            " ('6f1c2e0a-0000-4000-8000-000000000001', 'reader', 0, '492', '', '', 0, 1000, 2000, 0, 'ttyUSB3', '',"
            " 'RNer00', '2025-01-02 10:00:00 ', 'Filter: 492', '', '', 0, 0, '0.0.9', 'lab', 'old-pc',"
            " 'Old plate')"));
        // Well 0 alone gets a row, so the load below can tell a well with a reading from one
        // without.
        ASSERT_TRUE(raw.exec("INSERT INTO wells (read_seq, well, measurement, value, text) VALUES (1, 0, 812, 0.812,"
                             " ' 0.812')"));
    }
    auto archive = openArchive();
    RawConnection raw(path(), "after");
    EXPECT_EQ(raw.value("SELECT version FROM schema_info").toInt(), storage::kSchemaVersion);

    // The lower-case text has to find the note "Old plate", so this also checks that the search
    // ignores case and reaches migrated rows.
    const storage::HistoryFilter byNote{std::nullopt, std::nullopt, "", "old plate"};
    const storage::HistoryPage page = archive->history(byNote, std::nullopt, 0, 10).value;
    ASSERT_EQ(page.rows.size(), 1u);
    EXPECT_EQ(page.rows[0].port, "ttyUSB3");
    const core::ReadOut old = archive->load(page.rows[0].id).value;
    EXPECT_EQ(old.wells[0].measurement, 812);
    // Well 1 has no row in wells, so its measurement must come back empty, not as 0.
    EXPECT_FALSE(old.wells[1].measurement);

    // The migrated archive must also take writes: one old read plus this one makes the count of 2
    // below.
    ASSERT_TRUE(archive->store(testing_support::sampleReadOut(2), {}).ok());
    ASSERT_FALSE(archive->setNote(page.rows[0].id, "Old plate, checked", std::chrono::system_clock::now()));
    EXPECT_EQ(archive->count({}).value, 2);
}

TEST_F(ArchiveFolder, NewerArchiveIsRefusedAndLeftAsItWas) {
    {
        auto archive = openArchive();
        ASSERT_TRUE(archive->store(testing_support::sampleReadOut(1), {}).ok());
    }
    {
        RawConnection raw(path());
        // The one arg() fills both %1, so version and oldest_writer both end up one above what
        // this program knows.
        ASSERT_TRUE(raw.exec(QStringLiteral("UPDATE schema_info SET version = %1, oldest_writer = %1").arg(storage::kSchemaVersion + 1)));
    }
    // Taken once the raw connection is gone, so the version change above belongs to the "before"
    // state.
    const QByteArray before = digest(path());
    const storage::Fault fault = openFault(path());
    EXPECT_EQ(fault.kind, storage::FaultKind::NewerSchema);
    EXPECT_NE(storage::alertFor(fault, storage::FaultPlace::LocalArchive).message.find("newer version"),
              std::string::npos);
    EXPECT_EQ(digest(path()), before);

    // Storing into it is refused the same way.
    archive_qt::SqlArchive archive(storage_test::sqliteTarget(path()), false);
    // No open() comes first here: store() itself has to report the fault.
    EXPECT_EQ(archive.store(testing_support::sampleReadOut(2), {}).fault.kind, storage::FaultKind::NewerSchema);
    EXPECT_EQ(digest(path()), before);
}

TEST_F(ArchiveFolder, FileThatIsNotAnArchiveIsLeftAlone) {
    struct Case {
        const char* name;
        // Returns void because ASSERT_TRUE needs that in the lambdas; a failed one leaves only the
        // lambda, not the test.
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"text file",
         [](const QString& p) {
             QFile file(p);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // 17 bytes repeated 200 times give 3400, well past the 100 bytes of an SQLite header,
             // so the content and not the size rules the file out.
             file.write(QByteArray("Plate 1\tA1\t0.123\n").repeated(200));
         }},
        {"another program's database",
         [](const QString& p) {
             // This one is a valid SQLite database, so it can be told from an archive only by its
             // tables.
             RawConnection raw(p, "other");
             ASSERT_TRUE(raw.exec("CREATE TABLE samples (name TEXT)"));
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("not-an-archive-%1.sqlite").arg(n++));
        c.make(file);
        const QByteArray before = digest(file);
        EXPECT_EQ(openFault(file).kind, storage::FaultKind::Damaged);
        EXPECT_EQ(digest(file), before);
    }
}
