// Every read kept: the real program against the simulated reader archives
// each read-out with its raw counts, and without a reader the archive and
// the files stay usable.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>

#include "e2e/archive_connection.h"
#include "e2e/e2e_checks.h"

using namespace e2e;

namespace {

using ArchiveFile = ArchiveConnection;

// Follows one 96-well read from the button click to the archive rows and compares three views of
// it: raw counts, archived texts and the grid on screen. The order matters: the grid must be read
// while the program still answers requests, and the archive is opened only after the program has
// exited.
TEST(EndToEndArchive, AMeasurementIsArchivedWithItsRawCounts) {
    Scratch scratch;
    Simulator sim(scratch.path("reader"), {"--seed", "21"});
    ASSERT_TRUE(sim.started());
    Application app({{sim.link()}});
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("set WaveLengthDropButton 450"), "ok");
    ASSERT_EQ(app.request("set ReferenceWLbutton ---"), "ok");
    ASSERT_EQ(app.request("set shakingMode ---"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    ASSERT_TRUE(app.waitForAnswer("text MeasFilter", "Filter: 450", 30s));
    const auto grid = app.grid();
    // A clean exit comes before the archive is opened, so the queries below can't run ahead of a
    // read that is still being written.
    ASSERT_EQ(app.request("close window"), "ok");
    ASSERT_EQ(app.waitForExit(), 0);

    ArchiveFile archive(QDir(app.dataHome()).filePath("PlateReader/archive.sqlite"));
    ASSERT_TRUE(archive.opened_);
    const auto ids = archive.column("SELECT id FROM reads");
    // A failed query also comes back from column() as a single element, the error text, so the
    // length and filter checks that follow matter as much as this count.
    ASSERT_EQ(ids.size(), 1u);
    // 36 characters is the length of a UUID written without braces.
    EXPECT_EQ(ids[0].size(), 36u);
    EXPECT_EQ(archive.column("SELECT measurement_filter FROM reads"), std::vector<std::string>{"450"});
    // The 96 raw counts, and the texts the grid showed, in the well order.
    const auto counts = archive.column("SELECT measurement FROM wells ORDER BY well");
    const auto texts = archive.column("SELECT text FROM wells ORDER BY well");
    // Fatal on purpose: the loop below indexes up to 95, and an error text would not survive
    // std::stoi.
    ASSERT_EQ(counts.size(), 96u);
    EXPECT_EQ(texts, grid);
    // The archive holds thousandths of what the grid shows: a count of 1234 must stand beside the
    // text 1.234. The tolerance only absorbs floating-point rounding.
    for (size_t i = 0; i < 96; ++i) EXPECT_NEAR(std::stoi(counts[i]) / 1000.0, std::stod(grid[i]), 1e-9) << i;
    EXPECT_EQ(archive.column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// An empty port list leads to the no-reader alert. Answer 1 keeps the program running, where
// answer 0 would end it.
TEST(EndToEndArchive, WithoutAReaderTheFilesAndTheHistoryStayUsable) {
    Application app({});
    const auto alert = app.waitForAlert(30s);
    ASSERT_TRUE(alert);
    EXPECT_EQ(textsOf(*alert).message, kNoReaderMessage);
    ASSERT_EQ(app.request("answer 1"), "ok");   // Continue Without Reader
    ASSERT_TRUE(app.waitForAnswer("text InitInfo", "No reader connected"));
    // rfind with position 0 is a prefix test: it gives 0 only if the state begins with enabled=0,
    // and the visible and checked parts are left open.
    EXPECT_EQ(app.request("state MeasureButton").rfind("enabled=0", 0), 0u);
    EXPECT_EQ(app.request("state WL1button").rfind("enabled=0", 0), 0u);
    EXPECT_EQ(app.request("state loadButton").rfind("enabled=1", 0), 0u);
    EXPECT_EQ(app.request("trigger historyAction"), "ok");
    EXPECT_TRUE(app.running());
    ASSERT_EQ(app.request("close window"), "ok");
    EXPECT_EQ(app.waitForExit(), 0);
}

}  // namespace

namespace {

// A series of three reads with a fault in the second: the first read is
// kept in the archive with its series and cycle, the alert names the read,
// and the series ends.
TEST(EndToEndArchive, ASeriesWithAFaultInItsSecondReadKeepsTheFirst) {
    Scratch scratch;
    // The fault makes the second YI answer with er42, so read 1 completes and read 2 fails. The
    // alert has to show both numbers, as Error 42 and read 2 of 3.
    Simulator sim(scratch.path("reader"), {"--seed", "3", "--fault", "YI=er42,at=2"});
    ASSERT_TRUE(sim.started());
    Application app({{sim.link()}});
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("set WaveLengthDropButton 405"), "ok");
    ASSERT_EQ(app.request("set ReferenceWLbutton ---"), "ok");
    ASSERT_EQ(app.request("set shakingMode ---"), "ok");
    ASSERT_EQ(app.request("set repeatCount 3"), "ok");
    ASSERT_EQ(app.request("set repeatInterval 0"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    const auto alert = app.waitForAlert(60s);
    ASSERT_TRUE(alert);
    EXPECT_EQ(textsOf(*alert).message, "Error 42");
    EXPECT_NE(textsOf(*alert).informative.find("read 2 of 3"), std::string::npos) << *alert;
    ASSERT_EQ(app.request("answer 0"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0", 30s));
    EXPECT_EQ(app.request("state StopButton").rfind("enabled=0", 0), 0u);
    // One fault gives one alert: nothing further may be waiting once it is answered.
    EXPECT_EQ(app.request("alert"), "none");
    ASSERT_EQ(app.request("close window"), "ok");
    ASSERT_EQ(app.waitForExit(), 0);

    ArchiveFile archive(QDir(app.dataHome()).filePath("PlateReader/archive.sqlite"));
    ASSERT_TRUE(archive.opened_);
    // Cycles count from 1. A single row means that neither the failed second read nor the third
    // left anything in the archive.
    EXPECT_EQ(archive.column("SELECT cycle FROM reads"), std::vector<std::string>{"1"});
    const auto series = archive.column("SELECT series_id FROM reads");
    ASSERT_EQ(series.size(), 1u);
    // A missing series id would be read as empty text, so the length also proves that it was set.
    EXPECT_EQ(series[0].size(), 36u);
    // The dialogue ran twice up to the fault: YI twice, one read-out.
    const auto commands = sim.received();
    // A retry of the failed read or a start of the third would raise the YI count to 3.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "YI"), 2);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "RN"), 1);
}

}  // namespace
