// history and export from a script: this PC's archive (a real SQLite file
// in the program's data folder) and the lab's server (a real PostgreSQL
// server the test starts), listed, filtered and exported by id.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <chrono>

#include "cli/cli_run.h"
#include "archive_qt/archive_sql.h"
#include "storage/postgres_server.h"
#include "support/asm_check.h"
#include "support/e2e.h"
#include "support/sample_read_out.h"

using namespace cli_test;
using namespace std::chrono;

namespace {

struct Stored {
    std::string id;
    std::string filter;
    std::string host;
};

// 2026-01-10 … 2026-01-13, 10:00 UTC; two PCs; one read failed.
std::vector<core::ReadOut> labReads() {
    // Read i, counted from 0, has the id ending in i + 1 and is taken at 10:00 on January 10 + i.
    // Read 1 has no reference filter, read 2 alone uses 450 and is given a reader name, and read 4
    // is the failed one. The expected lists in the tests rest on this.
    std::vector<core::ReadOut> reads;
    const auto day = sys_days{2026y / January / 10} + hours(10);
    for (int i = 0; i < 4; ++i) {
        core::ReadOut r = i == 3 ? testing_support::failedReadOut("garbled", day + days(i))
                                 : testing_support::sampleReadOut(i + 1, i != 0, day + days(i));
        r.id = "0f8e2c1a-0000-4000-8000-00000000000" + std::to_string(i + 1);
        r.measurementFilter = i == 1 ? "450" : "405";
        if (i == 1) r.readerName = "Reader 2, room 114";
        reads.push_back(r);
    }
    return reads;
}

// Reads 1 and 3 come from ann on pc-a, reads 2 and 4 from bea on pc-b.
storage::Provenance provenanceOf(int i) { return {"0.1", i % 2 ? "bea" : "ann", i % 2 ? "pc-b" : "pc-a"}; }

// Used for the SQLite and the PostgreSQL archive alike, so both hold the same four reads. An
// ASSERT that fails here leaves only this function; the caller goes on.
void fill(storage::Archive& archive) {
    const auto reads = labReads();
    for (size_t i = 0; i < reads.size(); ++i) {
        const auto stored = archive.store(reads[i], provenanceOf(static_cast<int>(i)));
        ASSERT_TRUE(stored.ok()) << stored.fault.detail;
    }
    // The comma and the quotes make the CSV output quote the note, and the word serves the text
    // filter. What setNote() returns tests false on success.
    ASSERT_FALSE(archive.setNote(reads[1].id, "Plate 7, \"lysate\"", system_clock::now()));
}

std::vector<std::string> idsOf(const QJsonArray& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.toObject()["id"].toString().toStdString());
    return ids;
}

// Has to follow the pattern used in labReads(). One digit is appended to a fixed prefix, so n must
// stay within 1 to 9 to give an id of the right length.
std::string id(int n) { return "0f8e2c1a-0000-4000-8000-00000000000" + std::to_string(n); }

// Prepares an archive through the storage classes, then looks at it only through the command-line
// program, run with this folder as its data home. The folder belongs to one test, so the tests do
// not see each other's files.
class ArchiveCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data_.isValid());
        archive_qt::ArchiveTarget target;
        // Must match the place where the program looks under XDG_DATA_HOME, or history would find
        // no reads.
        target.path = data_.filePath("PlateReader/archive.sqlite");
        archive_qt::SqlArchive archive(target, false);
        ASSERT_FALSE(archive.open());
        fill(archive);
    }
    Finished run(const QStringList& arguments) {
        // UTC keeps days and times given without an offset independent of the time zone of the PC
        // running the tests.
        return runCli(arguments, {"XDG_DATA_HOME=" + data_.path(), "TZ=UTC"});
    }
    QJsonArray history(const QStringList& arguments) {
        const Finished listed = run(QStringList{"history", "--format", "json"} + arguments);
        // EXPECT, since ASSERT cannot be used in a function that returns a value. If the output is
        // not JSON, the caller gets an empty array.
        EXPECT_EQ(listed.status, 0) << listed.err;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(listed.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << listed.out;
        return doc.array();
    }
    QString path(const QString& name) const { return data_.filePath(name); }

    QTemporaryDir data_;
};

}  // namespace

TEST_F(ArchiveCommands, HistoryListsNewestFirstWithWhoAndWhere) {
    const QJsonArray rows = history({});
    EXPECT_EQ(idsOf(rows), (std::vector<std::string>{id(4), id(3), id(2), id(1)}));
    // Newest first puts read n at row 4 - n, so row 2 is read 2 and row 3 is read 1.
    const QJsonObject second = rows[2].toObject();
    EXPECT_EQ(second["time"].toString(), "2026-01-11T10:00:00+00:00");
    EXPECT_EQ(second["measurementFilter"].toString(), "450");
    EXPECT_EQ(second["referenceFilter"].toString(), "620");
    EXPECT_EQ(second["pc"].toString(), "pc-b");
    EXPECT_EQ(second["user"].toString(), "bea");
    EXPECT_EQ(second["reader"].toString(), "Reader 2, room 114");
    EXPECT_EQ(second["adapter"].toString(), "usb-FTDI_FT232R_USB_UART_A10KZ3-if00-port0");
    EXPECT_TRUE(rows[3].toObject()["reader"].isNull());
    EXPECT_EQ(second["note"].toString(), "Plate 7, \"lysate\"");
    EXPECT_TRUE(rows[3].toObject()["referenceFilter"].isNull());
    EXPECT_TRUE(rows[0].toObject()["failed"].toBool());

    const Finished csv = run({"history"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto lines = linesOf(csv.out);
    ASSERT_EQ(lines.size(), 5u) << csv.out;
    EXPECT_EQ(lines[0], "id,time,measurement_filter,reference_filter,pc,user,reader,adapter,note,failed");
    // Read 2 is on the fourth line, after the header and reads 4 and 3. Fields with a comma or
    // quotes are quoted, with inner quotes doubled; the others stay bare.
    EXPECT_EQ(lines[3], id(2) + ",2026-01-11T10:00:00+00:00,450,620,pc-b,bea,\"Reader 2, room 114\","
                                "usb-FTDI_FT232R_USB_UART_A10KZ3-if00-port0,\"Plate 7, \"\"lysate\"\"\",0");
}

namespace {
struct FilterRow {
    const char* name;
    QStringList arguments;
    std::vector<int> expected;   // read numbers, newest first
};
void PrintTo(const FilterRow& row, std::ostream* out) { *out << row.name; }
class HistoryFilters : public ArchiveCommands, public ::testing::WithParamInterface<FilterRow> {};
}  // namespace

TEST_P(HistoryFilters, ChooseTheReads) {
    std::vector<std::string> expected;
    for (int n : GetParam().expected) expected.push_back(id(n));
    EXPECT_EQ(idsOf(history(GetParam().arguments)), expected);
}

// The start is inclusive and the end exclusive: until 10:00 on the 12th leaves out read 3, taken
// at just that time, while since 11:00+01:00, which is 10:00 UTC, keeps it. A bare day as the end
// covers that whole day, so read 2 of the 11th is in. Text is matched without regard to case, and
// % is not a wildcard, or it would find the note of read 2. Filters given together must all hold.
INSTANTIATE_TEST_SUITE_P(
    Cli, HistoryFilters,
    ::testing::Values(FilterRow{"SinceADay", {"--since", "2026-01-12"}, {4, 3}},
                      FilterRow{"UntilTheEndOfADay", {"--until", "2026-01-11"}, {2, 1}},
                      FilterRow{"BetweenTimes", {"--since", "2026-01-11T09:59", "--until", "2026-01-12T10:00:00Z"}, {2}},
                      FilterRow{"WithAnOffset", {"--since", "2026-01-12T11:00+01:00"}, {4, 3}},
                      FilterRow{"Filter", {"--filter", "450"}, {2}},
                      FilterRow{"TextInTheNote", {"--text", "LYSATE"}, {2}},
                      FilterRow{"TextTakenLiterally", {"--text", "%"}, {}},
                      FilterRow{"Together", {"--filter", "405", "--since", "2026-01-11"}, {4, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArchiveCommands, ExportWritesTheChosenReadsInEachFormat) {
    // csv-long to standard output, the reads in the order given.
    Finished out = run({"export", QString::fromStdString(id(3)), QString::fromStdString(id(2)), "--format", "csv-long"});
    ASSERT_EQ(out.status, 0) << out.err;
    auto lines = linesOf(out.out);
    ASSERT_EQ(lines.size(), 1u + 2 * 96);
    EXPECT_EQ(lines[1].rfind(id(3) + ",", 0), 0u);
    EXPECT_EQ(lines[97].rfind(id(2) + ",", 0), 0u);

    out = run({"export", QString::fromStdString(id(2)), "--format", "json"});
    ASSERT_EQ(out.status, 0) << out.err;
    const QJsonObject read = QJsonDocument::fromJson(QByteArray::fromStdString(out.out)).object();
    EXPECT_EQ(read["id"].toString().toStdString(), id(2));
    EXPECT_EQ(read["wells"].toArray().size(), 96);

    const QString asmFile = path("reads.json");
    // Both reads go into one document. Read 1 has no reference and read 2 has one, so both forms
    // are validated.
    out = run({"export", QString::fromStdString(id(1)), QString::fromStdString(id(2)), "--format", "asm", "--output",
               asmFile});
    ASSERT_EQ(out.status, 0) << out.err;
    const auto verdicts = asm_check::validate({asmFile});
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_TRUE(verdicts[0].errors.isEmpty()) << verdicts[0].errors.join("\n").toStdString();
    EXPECT_TRUE(verdicts[0].measurementErrors.isEmpty());
    EXPECT_EQ(verdicts[0].measurements, 2 * 96);

    const QString book = path("reads.xlsx");
    out = run({"export", QString::fromStdString(id(1)), "--format", "xlsx", "--output", book});
    ASSERT_EQ(out.status, 0) << out.err;
    QFile xlsx(book);
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    // An xlsx file is a ZIP archive, which starts with these two letters.
    EXPECT_EQ(xlsx.read(2), "PK");
}

TEST_F(ArchiveCommands, AnUnknownOrFailedReadWritesNothing) {
    const QString file = path("out.csv");
    // The good id comes first, so the missing file shows that one unknown id holds back the whole
    // export.
    Finished out = run({"export", QString::fromStdString(id(2)), "0f8e2c1a-0000-4000-8000-00000000000f", "--format",
                        "csv-long", "--output", file});
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.err, "platereader-cli: export: 0f8e2c1a-0000-4000-8000-00000000000f: no read with this id\n");
    EXPECT_FALSE(QFile::exists(file));

    out = run({"export", QString::fromStdString(id(4)), "--format", "csv-long", "--output", file});
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.err.find("could not be decoded"), std::string::npos) << out.err;
    EXPECT_FALSE(QFile::exists(file));
}

TEST(ArchiveCommandsWithoutArchive, AnEmptyHistoryAndNoFileMade) {
    QTemporaryDir data;
    const Finished out = runCli({"history", "--format", "json"}, {"XDG_DATA_HOME=" + data.path()});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, "[]\n");
    // Asking for the history must not create the archive, nor even its folder.
    EXPECT_TRUE(QDir(data.path()).isEmpty());
}

TEST(ArchiveCommandsOnTheServer, ListAndExportTheLabsReads) {
    if (storage_test::PostgresServer::binaries().empty()) GTEST_SKIP() << "PostgreSQL is not installed";
    storage_test::PostgresServer server;
    std::string why;
    ASSERT_TRUE(server.start(&why)) << why;
    server.useRightPassword();
    ASSERT_TRUE(server.createDatabase("lab"));
    {
        // This archive object is gone at the end of the block, before the program opens its own
        // connection.
        archive_qt::ArchiveTarget target;
        target.dialect = storage::Dialect::Postgres;
        target.server = server.address("lab");
        archive_qt::SqlArchive archive(target, false);
        ASSERT_FALSE(archive.open());
        fill(archive);
    }
    const storage::ServerAddress a = server.address("lab");
    const QString choice = QString::fromStdString("PLATEREADER_ARCHIVE_SERVER=host='" + a.host + "' port=" +
                                                  std::to_string(a.port) + " dbname=" + a.database + " user=" + a.user);
    QTemporaryDir data;   // this PC has archived nothing
    Finished out = runCli({"history", "--server", "--format", "json", "--filter", "405"},
                          {choice, "XDG_DATA_HOME=" + data.path()});
    ASSERT_EQ(out.status, 0) << out.err;
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(out.out)).array();
    // Read 2 is missing because its filter is 450. Row 1 is read 3, which was stored with ann and
    // pc-a.
    EXPECT_EQ(idsOf(rows), (std::vector<std::string>{id(4), id(3), id(1)}));
    EXPECT_EQ(rows[1].toObject()["pc"].toString(), "pc-a");

    out = runCli({"export", QString::fromStdString(id(3)), "--server", "--format", "csv"},
                 {choice, "XDG_DATA_HOME=" + data.path()});
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(linesOf(out.out).size(), 9u) << out.out;

    // Without --server the same command reads this PC's (empty) archive.
    out = runCli({"export", QString::fromStdString(id(3)), "--format", "csv"}, {choice, "XDG_DATA_HOME=" + data.path()});
    // The server variable is still set, so it takes --server to choose the server.
    EXPECT_EQ(out.status, 1);
}
