// Schema changes that lock nobody out: from version 3 on the steps only
// add, the archive records the oldest version that may still write, and a
// program that knows fewer steps keeps writing to a server a newer program
// has moved on, while tables that are not this program's archive are
// refused and left as they were. On a real PostgreSQL server of the test's
// own, with the program's steps as the older program and its steps plus
// one more as the newer.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "archive_qt/archive_sql.h"
#include "storage/archive_fixture.h"
#include "storage/postgres_server.h"
#include "storage/server_database.h"
#include "storage/schema.h"
#include "support/sample_read_out.h"

using storage_test::ArchiveFolder;

namespace {

// The program's steps and one more that adds a nullable column and an
// index: what the next release would bring.
std::vector<storage::Migration> withStep(storage::Dialect dialect, int oldestWriter) {
    // Works on a copy, so the program's own steps stay as they are and can play the older program
    // in the same test.
    std::vector<storage::Migration> steps = storage::migrations(dialect);
    // The caller's `oldestWriter` decides what kind of release this is: kSchemaVersion lets the
    // present program go on writing, kSchemaVersion + 1 shuts it out. The statements are the same
    // in both cases.
    steps.push_back({storage::kSchemaVersion + 1,
                     {"ALTER TABLE reads ADD COLUMN plate_barcode TEXT",
                      "CREATE INDEX reads_plate_barcode ON reads (plate_barcode)"},
                     oldestWriter});
    return steps;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

TEST(SchemaRules, EveryStepFromTheRecordedOldestWriterOnOnlyAdds) {
    for (const storage::Dialect d : {storage::Dialect::Sqlite, storage::Dialect::Postgres})
        for (const storage::Migration& step : storage::migrations(d)) {
            // Steps before this version are exempt from the rule that a step may only add.
            if (step.version < storage::kOldestWriterSince) continue;
            EXPECT_EQ(storage::additiveProblem(step), "") << step.version;
            // A step whose oldest writer lay above its own version would shut out the very program
            // that applies it. Zero is ruled out next, because it stands for an archive that
            // records no oldest writer.
            EXPECT_LE(step.oldestWriter, step.version);
            EXPECT_GT(step.oldestWriter, 0);
        }
    struct Case {
        const char* statement;
        bool additive;
    };
    // A new column counts as additive only when it may be NULL; the NOT NULL one is refused even
    // with a default. Changing rows and dropping an index are refused too, since older programs
    // still work with what is there.
    const Case cases[] = {
        {"CREATE TABLE plates (id TEXT)", true},
        {"CREATE INDEX reads_host ON reads (host)", true},
        {"ALTER TABLE reads ADD COLUMN barcode TEXT", true},
        {"ALTER TABLE reads ADD COLUMN barcode TEXT NOT NULL DEFAULT ''", false},
        {"ALTER TABLE reads DROP COLUMN note", false},
        {"ALTER TABLE reads RENAME COLUMN note TO remark", false},
        {"UPDATE reads SET note = ''", false},
        {"DROP INDEX reads_arrived", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storage::additiveProblem({9, {c.statement}, 9}).empty(), c.additive) << c.statement;
}

TEST(SchemaRules, AnArchiveAheadIsWrittenWhileTheProgramIsNotBelowItsOldestWriter) {
    const auto steps = storage::migrations(storage::Dialect::Postgres);
    const int known = storage::kSchemaVersion;
    // `found` holds the archive's version and its oldest writer, in that order.
    struct Case {
        storage::SchemaState found;
        bool refused;
        bool ahead;
        size_t steps;
    };
    // With the archive at or below the known version, the plan holds the missing steps: from
    // version 2 that is known - 2. One version ahead there is nothing to run, and the oldest
    // writer decides: known or lower means writing goes on with `ahead` set, known + 1 means
    // NewerSchema.
    const Case cases[] = {
        {{0, 0}, false, false, static_cast<size_t>(known)},
        {{2, 0}, false, false, static_cast<size_t>(known - 2)},
        {{known, 2}, false, false, 0},
        {{known + 1, known}, false, true, 0},
        {{known + 1, known - 1}, false, true, 0},
        {{known + 1, known + 1}, true, false, 0},
        {{known + 1, 0}, true, false, 0},   // a newer archive that says nothing: only its own version
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.found.version) + "/" + std::to_string(c.found.oldestWriter));
        const storage::MigrationPlan plan = storage::planMigrations(c.found, steps);
        EXPECT_EQ(plan.fault.kind == storage::FaultKind::NewerSchema, c.refused);
        EXPECT_EQ(plan.ahead, c.ahead);
        EXPECT_EQ(plan.steps.size(), c.steps);
    }
    // The archive is two versions ahead but takes writers from known + 1 on. The message must name
    // that lower number, since it tells which program version would be enough.
    const storage::MigrationPlan refused = storage::planMigrations({known + 2, known + 1}, steps);
    EXPECT_NE(refused.fault.detail.find("takes reads from programs of version " + std::to_string(known + 1)),
              std::string::npos)
        << refused.fault.detail;
}

TEST(SchemaRules, ColumnsAreReadFromTheStepsAndForeignOnesNamed) {
    // The columns are worked out from the statements of the steps up to the given version, without
    // a database, so version 3 includes those that later steps added to a table.
    const storage::TableColumns v3 = storage::columnsAt(storage::migrations(storage::Dialect::Sqlite), 3);
    EXPECT_TRUE(contains(v3.at("reads"), "reader_name"));
    EXPECT_TRUE(contains(v3.at("reads"), "search"));
    EXPECT_TRUE(contains(v3.at("schema_info"), "oldest_writer"));
    // Compared as a list, so the order of the columns counts as well.
    EXPECT_EQ(v3.at("wells"), (std::vector<std::string>{"read_seq", "well", "measurement", "reference", "value", "text"}));
    const storage::TableColumns v1 = storage::columnsAt(storage::migrations(storage::Dialect::Sqlite), 1);
    // The same tables at version 1 lack what later steps bring, which shows that the version limit
    // is respected.
    EXPECT_FALSE(contains(v1.at("reads"), "search"));
    EXPECT_EQ(v1.count("outbox"), 0u);

    storage::TableColumns found = v3;
    EXPECT_EQ(storage::columnsProblem(v3, found, false), "");
    found["reads"].push_back("plate_barcode");
    // The last argument tells whether the archive is ahead. Only then may a table hold columns
    // this program does not know.
    EXPECT_EQ(storage::columnsProblem(v3, found, true), "");   // a newer program's column
    EXPECT_EQ(storage::columnsProblem(v3, found, false),
              "The table reads has columns this program does not know: plate_barcode.");
    found = v3;
    found["wells"] = {"read_seq", "well", "od"};
    // Missing columns are a problem even in an archive that is ahead, because this program's
    // statements need them. The unknown `od` is not mentioned here, since extra columns are
    // allowed.
    EXPECT_EQ(storage::columnsProblem(v3, found, true), "The table wells lacks the columns measurement, reference, value, text.");
    found.erase("wells");
    EXPECT_EQ(storage::columnsProblem(v3, found, true), "The table wells is missing.");
}

namespace {

class SchemaOnServer : public storage_test::ServerDatabase {
protected:
    void SetUp() override { makeDatabase("schema_"); }

    // Without `steps` the target stands for the present program. The vector is passed on as a
    // pointer, so a caller that gives one keeps it alive for as long as the archive is in use.
    archive_qt::ArchiveTarget program(const std::vector<storage::Migration>* steps = nullptr) const {
        archive_qt::ArchiveTarget target;
        target.dialect = storage::Dialect::Postgres;
        target.server = server->address(database);
        target.steps = steps;
        return target;
    }
    // Runs `sql` on a plain connection of the database's own, as psql
    // would; the first value of the first row when there is one.
    QVariant run(const QString& sql, bool* ok = nullptr) {
        // Declared outside the block, so the value outlives the query and the connection it was
        // read from.
        QVariant result;
        {
            // The connection name is fixed, so it has to be released before the next call; the
            // block ends the query and the handle ahead of removeDatabase.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("schema-raw"));
            const storage::ServerAddress a = server->address(database);
            db.setHostName(QString::fromStdString(a.host));
            db.setPort(a.port);
            db.setDatabaseName(QString::fromStdString(a.database));
            db.setUserName(QString::fromStdString(a.user));
            // An ASSERT would not compile in a function that returns a value. If opening fails,
            // the statement fails as well and `ok` becomes false.
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            const bool done = query.exec(sql);
            if (ok) *ok = done;
            if (done && query.next()) result = query.value(0);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("schema-raw"));
        return result;
    }
    QVariant value(const QString& sql) { return run(sql); }
    bool exec(const QString& sql) {
        bool ok = false;
        run(sql, &ok);
        return ok;
    }
    // Gives the layout as one text, such as "reads(id,od,plate) wells(read_seq,well)", sorted by
    // name so that two calls can be compared. It shows tables and columns only, so a change to
    // rows, types or indexes has to be checked separately.
    QString tables() {
        return value("SELECT string_agg(table_name || '(' || columns || ')', ' ' ORDER BY table_name) FROM ("
                     " SELECT table_name, string_agg(column_name, ',' ORDER BY column_name) AS columns"
                     " FROM information_schema.columns WHERE table_schema = current_schema()"
                     " GROUP BY table_name) t")
            .toString();
    }
};


core::ReadOut read(int seed, const std::string& id) {
    core::ReadOut r = testing_support::sampleReadOut(seed);
    // The caller chooses the id, so a read can later be loaded or noted by a literal.
    r.id = id;
    return r;
}

}  // namespace

TEST_F(SchemaOnServer, AnOlderProgramKeepsWritingAfterANewerOneMovedTheServerOn) {
    const int known = storage::kSchemaVersion;
    // The older program comes first and so creates the tables at version `known`; it stays open
    // while the newer one changes the schema under it.
    archive_qt::SqlArchive older(program(), false);
    ASSERT_FALSE(older.open());
    ASSERT_TRUE(older.store(read(1, "6f1c2e0a-0000-4000-8000-00000000a001"), {"0.1", "ann", "pc-a"}).ok());

    const auto nextRelease = withStep(storage::Dialect::Postgres, known);
    {
        archive_qt::SqlArchive newer(program(&nextRelease), false);
        ASSERT_FALSE(newer.open());
        // The newer program knows the extra step and has just applied it, so for it the archive is
        // not ahead.
        EXPECT_FALSE(newer.database().ahead());
        ASSERT_TRUE(newer.store(read(2, "6f1c2e0a-0000-4000-8000-00000000b002"), {"0.2", "bea", "pc-b"}).ok());
    }
    EXPECT_EQ(value("SELECT version FROM schema_info").toInt(), known + 1);
    // The extra step names `known` as the oldest writer, which is what lets the older program
    // continue below.
    EXPECT_EQ(value("SELECT oldest_writer FROM schema_info").toInt(), known);

    // The older program's open connection goes on, and so does a new one.
    ASSERT_TRUE(older.store(read(3, "6f1c2e0a-0000-4000-8000-00000000a003"), {"0.1", "ann", "pc-a"}).ok());
    archive_qt::SqlArchive olderAgain(program(), false);
    const storage::Fault reopened = olderAgain.open();
    ASSERT_FALSE(reopened) << reopened.detail;
    // This connection found version known + 1 on opening, unlike `older`, which opened before the
    // change. Both ways of meeting a newer schema have to work.
    EXPECT_TRUE(olderAgain.database().ahead());
    ASSERT_TRUE(olderAgain.store(read(4, "6f1c2e0a-0000-4000-8000-00000000a004"), {"0.1", "ann", "pc-a"}).ok());
    // The note goes to a read that the newer program stored, so the older one can change existing
    // rows as well as add its own.
    ASSERT_FALSE(olderAgain.setNote("6f1c2e0a-0000-4000-8000-00000000b002", "checked", std::chrono::system_clock::now()));

    // Both programs see every read; the older one's rows leave the new column empty.
    archive_qt::SqlArchive newer(program(&nextRelease), false);
    ASSERT_FALSE(newer.open());
    // Reads 1, 3 and 4 came from the older program and read 2 from the newer one.
    EXPECT_EQ(newer.count({}).value, 4);
    EXPECT_EQ(olderAgain.count({}).value, 4);
    EXPECT_EQ(newer.load("6f1c2e0a-0000-4000-8000-00000000a004").value.wells[7].measurement,
              testing_support::sampleReadOut(4).wells[7].measurement);
    // All four rows are empty there, including the newer program's: the additional step creates
    // the column, but store() has no value for it.
    EXPECT_EQ(value("SELECT count(*) FROM reads WHERE plate_barcode IS NULL").toInt(), 4);
    // Opening and writing with the older program must not set the recorded version back.
    EXPECT_EQ(value("SELECT version FROM schema_info").toInt(), known + 1);
}

TEST_F(SchemaOnServer, AServerThatTakesNoMoreWritesFromThisProgramSaysSoAndIsLeftAlone) {
    const int known = storage::kSchemaVersion;
    // The step is the same as in the test above; only its oldest writer, now known + 1, makes it
    // one that shuts this program out.
    const auto breaking = withStep(storage::Dialect::Postgres, known + 1);
    {
        archive_qt::SqlArchive newer(program(&breaking), false);
        ASSERT_FALSE(newer.open());
        ASSERT_TRUE(newer.store(read(1, "6f1c2e0a-0000-4000-8000-00000000c001"), {}).ok());
    }
    // Taken after the newer program has finished, so a difference later on can only come from the
    // refused one.
    const QString before = tables();
    archive_qt::SqlArchive older(program(), false);
    const storage::Fault fault = older.open();
    EXPECT_EQ(fault.kind, storage::FaultKind::NewerSchema);
    EXPECT_NE(fault.detail.find("this program writes version " + std::to_string(known)), std::string::npos)
        << fault.detail;
    EXPECT_EQ(storage::alertFor(fault, storage::FaultPlace::Server).message,
              "The archive server was set up by a newer version of the program.");
    // Storing after a refused open reports the same fault instead of trying to write, and the row
    // count at the end confirms that nothing arrived.
    EXPECT_EQ(older.store(read(2, "6f1c2e0a-0000-4000-8000-00000000c002"), {}).fault.kind,
              storage::FaultKind::NewerSchema);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(value("SELECT count(*) FROM reads").toInt(), 1);
}

TEST_F(SchemaOnServer, TablesWithOtherColumnsAreRefusedWithAClearAlertAndLeftUnchanged) {
    struct Case {
        const char* name;
        std::vector<QString> make;   // run on the empty database
        const char* detail;
    };
    // The first database has no schema_info, so its `reads` table belongs to someone else and
    // stands in the way of creating the archive. The second claims version 3 but is incomplete;
    // its `wells` is short of columns too, yet the detail has to name the missing note_changes.
    const Case cases[] = {
        {"another program's reads table", {"CREATE TABLE reads (id TEXT, plate TEXT, od REAL)"},
         "The database already holds a table reads."},
        {"an archive that lacks tables",
         {"CREATE TABLE schema_info (version INTEGER NOT NULL, oldest_writer INTEGER)",
          "INSERT INTO schema_info VALUES (3, 2)", "CREATE TABLE wells (read_seq BIGINT, well INTEGER)"},
         "The table note_changes is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case a new database, so tables left by one cannot affect the
        // next. Setting `database` also redirects exec(), tables() and program(), which read it on
        // each call.
        database = "foreign_" + std::to_string(++databases);
        ASSERT_TRUE(server->createDatabase(database));
        for (const QString& sql : c.make) ASSERT_TRUE(exec(sql)) << sql.toStdString();
        const QString before = tables();
        archive_qt::SqlArchive archive(program(), false);
        const storage::Fault fault = archive.open();
        EXPECT_EQ(fault.kind, storage::FaultKind::ForeignTables);
        EXPECT_NE(fault.detail.find(c.detail), std::string::npos) << fault.detail;
        const ui::Alert alert = storage::alertFor(fault, storage::FaultPlace::Server);
        EXPECT_EQ(alert.message, "The archive server's tables are not this program's archive.");
        EXPECT_NE(alert.informative.find("Nothing was changed there."), std::string::npos);
        // The refusal holds beyond open(): a store gives the same fault, and the layout is
        // compared only after this attempt.
        EXPECT_EQ(archive.store(read(1, "6f1c2e0a-0000-4000-8000-00000000d001"), {}).fault.kind,
                  storage::FaultKind::ForeignTables);
        EXPECT_EQ(tables(), before);
    }

    // An archive at this program's own version with a column no step made.
    database = "foreign_" + std::to_string(++databases);
    ASSERT_TRUE(server->createDatabase(database));
    {
        archive_qt::SqlArchive archive(program(), false);
        // Opening an empty database creates a proper archive at the current version, which then
        // gets its foreign column.
        ASSERT_FALSE(archive.open());
    }
    // The default would let this program's inserts succeed, so nothing but the comparison of
    // columns can notice the change.
    ASSERT_TRUE(exec("ALTER TABLE reads ADD COLUMN lims_status TEXT NOT NULL DEFAULT 'new'"));
    const QString before = tables();
    archive_qt::SqlArchive archive(program(), false);
    const storage::Fault fault = archive.open();
    EXPECT_EQ(fault.kind, storage::FaultKind::ForeignTables);
    // At the program's own version no newer release can have added the column, so it is refused
    // here, while an archive that is ahead may have such columns.
    EXPECT_EQ(fault.detail, "The table reads has columns this program does not know: lims_status.");
    EXPECT_EQ(tables(), before);
}

TEST_F(ArchiveFolder, ALocalFileWithOtherColumnsIsRefusedAndLeftAsItWas) {
    {
        // Opened only to create the file with its tables; the end of the block closes it again.
        auto archive = openArchive();
    }
    {
        // This connection is closed before the bytes are read. When the last connection closes,
        // SQLite moves the write-ahead log into the main file, so the new column is part of
        // `before`.
        storage_test::RawConnection raw(path());
        ASSERT_TRUE(raw.exec("ALTER TABLE wells ADD COLUMN od REAL"));
    }
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Built directly, so that the fault returned by open() can be examined.
    archive_qt::SqlArchive archive(storage_test::sqliteTarget(path()), false);
    const storage::Fault fault = archive.open();
    EXPECT_EQ(fault.kind, storage::FaultKind::ForeignTables);
    EXPECT_EQ(storage::alertFor(fault, storage::FaultPlace::LocalArchive).message,
              "The archive file holds tables that are not this program's archive.");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing the bytes is stricter than comparing tables: even a changed header or version
    // entry in the main file would show.
    EXPECT_EQ(file.readAll(), before);
}
