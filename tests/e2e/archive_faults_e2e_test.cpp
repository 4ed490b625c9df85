// The archive in trouble during a series: another program holds the file
// past the busy timeout. The series runs on without waiting for anyone,
// the status line counts the reads not archived, one alert comes after the
// series, and the reads kept in memory are written when the file is free.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <optional>

#include "e2e/archive_connection.h"
#include "e2e/e2e_checks.h"

using namespace e2e;

namespace {

using OtherWriter = ArchiveConnection;   // another program's connection

class SeriesOnALockedArchive : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim_.started());
        ASSERT_TRUE(app_.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0", 30s));
        // The program made its archive at start.
        other_.emplace(archiveFile());
        ASSERT_TRUE(other_->opened_);
        ASSERT_TRUE(other_->exec("BEGIN IMMEDIATE"));
        ASSERT_TRUE(other_->exec("CREATE TABLE held (x INTEGER)"));
        ASSERT_EQ(app_.request("click MeasureButton"), "ok");
        ASSERT_TRUE(app_.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
        ASSERT_EQ(app_.request("set WaveLengthDropButton 405"), "ok");
        ASSERT_EQ(app_.request("set ReferenceWLbutton ---"), "ok");
        ASSERT_EQ(app_.request("set shakingMode ---"), "ok");
        ASSERT_EQ(app_.request("set repeatCount 3"), "ok");
        ASSERT_EQ(app_.request("set repeatInterval 0"), "ok");
        ASSERT_EQ(app_.request("click Doit"), "ok");
        // No alert is answered: a series that waited for one stops here.
        ASSERT_TRUE(sim_.waitForCommand("MNaf405", 120s, 3));
        const auto alert = app_.waitForAlert(60s);
        ASSERT_TRUE(alert);
        EXPECT_EQ(textsOf(*alert).message, "The archive is in use by another copy of the program.");
        // The alert waited for the series' end: all three reads are in.
        const auto commands = sim_.received();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "RN"), 3);
        ASSERT_EQ(app_.request("answer 0"), "ok");
        ASSERT_TRUE(app_.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0", 30s));
        // The reads are written on the archive's thread: the last one's
        // fault comes a moment after the read.
        EXPECT_TRUE(app_.waitForAnswer("text InitInfo", "3 reads are not archived.", 30s));
        EXPECT_EQ(app_.request("alert"), "none");
    }
    QString archiveFile() const { return QDir(app_.dataHome()).filePath("PlateReader/archive.sqlite"); }

    Scratch scratch_;
    Simulator sim_{scratch_.path("reader"), {"--seed", "5"}};
    Application app_{{{sim_.link()}}};
    std::optional<OtherWriter> other_;
};

}  // namespace

TEST_F(SeriesOnALockedArchive, KeptReadsAreWrittenAtQuitOnceTheFileIsFree) {
    ASSERT_TRUE(other_->exec("ROLLBACK"));
    ASSERT_EQ(app_.request("close window"), "ok");
    ASSERT_EQ(app_.waitForExit(), 0);
    EXPECT_EQ(other_->value("SELECT group_concat(cycle) FROM (SELECT cycle FROM reads ORDER BY cycle)"), "1,2,3");
    EXPECT_EQ(other_->value("SELECT count(*) FROM wells"), "288");
}

TEST_F(SeriesOnALockedArchive, ReadsStillNotArchivedAreToldAtQuit) {
    ASSERT_EQ(app_.request("close window"), "ok");
    ASSERT_EQ(app_.waitForExit(), 0);
    EXPECT_TRUE(app_.waitForLine("3 reads could not be archived and are lost.", 5s));
    ASSERT_TRUE(other_->exec("ROLLBACK"));
    EXPECT_EQ(other_->value("SELECT count(*) FROM reads"), "0");
}

// History counts the reads kept in memory, and the count goes once they
// are written.
TEST_F(SeriesOnALockedArchive, HistoryCountsTheReadsKeptInMemory) {
    ASSERT_EQ(app_.request("trigger historyAction"), "ok");
    ASSERT_TRUE(app_.waitForAnswer("state historyClose", "enabled=1 visible=1 checked=0"))
        << app_.request("state historyClose");
    EXPECT_EQ(app_.request("text historyPending"),
              "3 reads are not archived yet; they are kept until the archive takes them.");
    ASSERT_TRUE(other_->exec("ROLLBACK"));
    ASSERT_EQ(app_.request("close historyWindow"), "ok");
    // The next read writes them all.
    ASSERT_EQ(app_.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app_.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app_.request("set repeatCount 1"), "ok");
    ASSERT_EQ(app_.request("click Doit"), "ok");
    ASSERT_TRUE(sim_.waitForCommand("MNaf405", 120s, 4));
    ASSERT_TRUE(app_.waitForAnswer("text historyPending", "", 60s)) << app_.request("text historyPending");
    EXPECT_EQ(other_->value("SELECT count(*) FROM reads"), "4");
}
