// measure and the archive: every read is archived, the undecodable one
// too, and an archive that cannot take the reads is one clear line and
// exit status 10 before the reader is asked.
#include <gtest/gtest.h>

#include <QDir>

#include "cli/cli_run.h"
#include "results/scratch_mount.h"
#include "storage/archive_fixture.h"
#include "storage/postgres_server.h"
#include "support/e2e.h"

using namespace cli_test;
using storage_test::PostgresServer;
using storage_test::RawConnection;

namespace {

// Runs measure against a simulated reader, with the data home inside a scratch folder. A test
// calls reader() first, because measure() needs the simulator's link, and then looks at the exit
// status, the output, the archive file and what the simulator received.
class CliArchive : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(data()); }
    QString data() const { return scratch_.path("data"); }
    QString archiveFile() const { return data() + "/PlateReader/archive.sqlite"; }
    e2e::Simulator& reader(const QStringList& switches = {}) {
        sim_ = std::make_unique<e2e::Simulator>(scratch_.path("reader"), switches);
        EXPECT_TRUE(sim_->started());
        return *sim_;
    }
    Finished measure(const QStringList& environment, const QStringList& more = {}) {
        // The test's own variables follow the default, so a row can replace XDG_DATA_HOME: the
        // NoFolder row counts on the later entry winning.
        return runCli(QStringList{"--port", sim_->link(), "measure", "--filter", "450"} + more,
                      QStringList{"XDG_DATA_HOME=" + data()} + environment);
    }

    e2e::Scratch scratch_;
    // Declared after scratch_, so it is destroyed first, while the folder it was given a path in
    // still exists.
    std::unique_ptr<e2e::Simulator> sim_;
};

}  // namespace

TEST_F(CliArchive, ReadsAreArchivedTheUndecodableOneWithItsRawText) {
    // Only the first answer is cut short, and the same simulator serves both runs, so the second
    // read comes whole.
    reader({"--corrupt", "RN=truncate,once"});
    Finished run = measure({});
    EXPECT_EQ(run.status, 8) << run.err;
    EXPECT_EQ(run.out, "");
    run = measure({});
    ASSERT_EQ(run.status, 0) << run.err;
    RawConnection raw(archiveFile());
    ASSERT_TRUE(raw.ok());
    EXPECT_EQ(raw.value("SELECT count(*) FROM reads").toInt(), 2);
    EXPECT_EQ(raw.value("SELECT count(*) FROM reads WHERE failed = 1 AND measurement_filter = '450' AND "
                        "length(raw) > 0").toInt(), 1);
    // Two reads but 96 wells: the failed one keeps its raw text and stores no wells.
    EXPECT_EQ(raw.value("SELECT count(*) FROM wells").toInt(), 96);
}

namespace {
struct RefusalRow {
    const char* name;
    QStringList environment;
    std::string line;   // the one line on standard error
};
void PrintTo(const RefusalRow& row, std::ostream* out) { *out << row.name; }
class ArchiveRefused : public CliArchive, public ::testing::WithParamInterface<RefusalRow> {};
}  // namespace

TEST_P(ArchiveRefused, BeforeTheReaderIsAskedWithOneLine) {
    // The reader is running and could answer, so an empty record of what it received shows that
    // the archive is tried first.
    reader();
    const Finished run = measure(GetParam().environment);
    EXPECT_EQ(run.status, 10) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(GetParam().line), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--no-archive"), std::string::npos) << run.err;
    EXPECT_TRUE(sim_->received().empty());
}

// /dev/null is a file, so no folder can be made below it, not even by root. NoFolder clears HOME
// too, since it is the fallback. The misspelt key prot is named in the message rather than
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Cli, ArchiveRefused,
    ::testing::Values(
        RefusalRow{"NoFolder", {"XDG_DATA_HOME=", "HOME="},
                   "the archive has no folder: neither XDG_DATA_HOME nor HOME is set"},
        RefusalRow{"MistypedServer", {"PLATEREADER_ARCHIVE_SERVER=host=db.lab prot=5432 dbname=reads user=reader"},
                   "the archive server: Unknown key in the server setting: prot"},
        RefusalRow{"FolderIsAFile", {"XDG_DATA_HOME=/dev/null"}, "The archive file cannot be written: /dev/null/"}),
    [](const auto& info) { return std::string(info.param.name); });

// Read-only for root too: a volume mounted read-only.
TEST_F(CliArchive, ReadOnlyVolumeIsRefusedAndNoArchiveMeasuresAnyway) {
    // Mounted over the data folder that SetUp() made, before any run, so no archive file exists
    // yet.
    results_test::ScratchMount mount(data().toStdString(), "size=1m");
    if (!mount.ok()) GTEST_SKIP() << "mounting a scratch volume needs CAP_SYS_ADMIN";
    ASSERT_TRUE(mount.remountReadOnly());
    reader();
    Finished run = measure({});
    EXPECT_EQ(run.status, 10) << run.err;
    EXPECT_NE(run.err.find("The archive file cannot be written: " + archiveFile().toStdString()), std::string::npos)
        << run.err;
    EXPECT_TRUE(sim_->received().empty());
    run = measure({}, {"--no-archive"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(linesOf(run.out).size(), 9u);
}

// Another writer holds the file past the busy timeout: the values are
// written, the read is told as not archived, the status is 10.
TEST_F(CliArchive, LockedArchiveDuringTheReadGivesStatusTen) {
    reader();
    // Creates the archive file, so the second connection has one to lock.
    ASSERT_EQ(measure({}).status, 0);
    RawConnection other(archiveFile(), "other");
    // In SQLite IMMEDIATE takes the write lock at once rather than at the first write, so it is
    // held for the whole run.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    const Finished run = measure({});
    other.exec("ROLLBACK");
    EXPECT_EQ(run.status, 10) << run.err;
    EXPECT_EQ(linesOf(run.out).size(), 9u);
    // The number counts the reads of this run; the archive already holds one from before.
    EXPECT_NE(run.err.find("read 1 could not be archived: The archive is in use by another copy of the program"),
              std::string::npos)
        << run.err;
}

TEST_F(CliArchive, RefusedServerLoginIsToldBeforeTheRead) {
    if (PostgresServer::binaries().empty()) GTEST_SKIP() << "PostgreSQL is not installed";
    PostgresServer server;
    std::string why;
    ASSERT_TRUE(server.start(&why)) << why;
    ASSERT_TRUE(server.createDatabase("reads"));
    const storage::ServerAddress address = server.address("reads");
    const QString setting = QString::fromStdString("host=" + address.host + " port=" + std::to_string(address.port) +
                                                   " dbname=reads user=" + address.user);
    reader();
    // The setting is the same for both runs and holds no password, so only this switch decides
    // between refusal and success.
    server.useWrongPassword();
    Finished run = measure({"PLATEREADER_ARCHIVE_SERVER=" + setting});
    EXPECT_EQ(run.status, 10) << run.err;
    EXPECT_NE(run.err.find("The archive server refused the login"), std::string::npos) << run.err;
    EXPECT_TRUE(sim_->received().empty());
    server.useRightPassword();
    run = measure({"PLATEREADER_ARCHIVE_SERVER=" + setting});
    EXPECT_EQ(run.status, 0) << run.err;
}
