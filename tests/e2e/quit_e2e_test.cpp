// Ending the run as an operator does: the program ends at once with status 0
// and never stops at the "No Reader found" alert, which would hold it open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <csignal>

#include "e2e/archive_connection.h"
#include "e2e/e2e_checks.h"

using namespace e2e;

struct QuitCase {
    const char* title;
    const char* request;   // what the operator does
    const char* personality;  // of the one device
};

void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.title; }

class EndToEndQuit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(EndToEndQuit, EndsWithStatusZeroAndNoAlert) {
    Scratch scratch;
    Simulator device(scratch.path("device"), {"--personality", GetParam().personality});
    ASSERT_TRUE(device.started());
    Application app({.ports = {device.link()}});
    const bool reader = std::string(GetParam().personality) == "reader";
    if (reader)
        ASSERT_TRUE(app.waitForAnswer("text WL4button", "620nm", 30s));
    else
        ASSERT_EQ(app.request("alert"), "none");  // still searching

    const std::string request = GetParam().request;
    if (request.rfind("signal ", 0) == 0) {
        // As a service manager or the terminal's Ctrl+C ends it.
        ASSERT_EQ(::kill(pid_t(app.process().processId()), request == "signal TERM" ? SIGTERM : SIGINT), 0);
    } else {
        ASSERT_EQ(app.request(request), "ok");
    }
    EXPECT_EQ(app.waitForExit(), 0);
    EXPECT_TRUE(waitForEvent(device, "HANGUP"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndToEndQuit,
    ::testing::Values(QuitCase{"CloseTheWindowWithTheReader", "close window", "reader"},
                      QuitCase{"CtrlQWithTheReader", "key window Ctrl+Q", "reader"},
                      QuitCase{"CloseTheWindowWhileSearching", "close window", "silent"},
                      QuitCase{"CtrlQWhileSearching", "key window Ctrl+Q", "silent"},
                      QuitCase{"SigtermWithTheReader", "signal TERM", "reader"},
                      QuitCase{"SigintWithTheReader", "signal INT", "reader"},
                      QuitCase{"SigtermWhileSearching", "signal TERM", "silent"}),
    [](const auto& info) { return std::string(info.param.title); });

// SIGTERM while the program waits in the pause after a command: it still
// ends as Quit does, with the choices just confirmed in the settings file,
// the reader's port closed and status 0.
TEST(EndToEndQuitBySignal, DuringAPauseKeepsTheSettings) {
    Scratch scratch;
    Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(reader.started());
    Application app({.ports = {reader.link()}});
    ASSERT_TRUE(app.waitForAnswer("text WL4button", "620nm", 30s));
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("set WaveLengthDropButton 620"), "ok");
    ASSERT_EQ(app.request("set shakingMode high"), "ok");
    ASSERT_EQ(app.request("set shakingTime 200"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    ASSERT_TRUE(reader.waitForCommand("SPcy200in3", 20s));
    ASSERT_EQ(::kill(pid_t(app.process().processId()), SIGTERM), 0);

    EXPECT_EQ(app.waitForExit(), 0);
    EXPECT_TRUE(waitForEvent(reader, "HANGUP"));
    QFile store(app.configHome() + "/PlateReader/PlateReader.conf");
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    const QByteArray stored = store.readAll();
    EXPECT_NE(stored.indexOf("stored%20Measure%20WL=620"), -1) << stored.toStdString();
    EXPECT_NE(stored.indexOf("stored%20shaketime=200"), -1) << stored.toStdString();
}

// SIGTERM at once after a read-out is shown: the read, written on the
// archive's own thread while the dialogue goes on, is in the archive when
// the program has ended.
TEST(EndToEndQuitBySignal, RightAfterAReadKeepsTheReadInTheArchive) {
    Scratch scratch;
    Simulator reader(scratch.path("reader"), {"--seed", "5"});
    ASSERT_TRUE(reader.started());
    Application app({.ports = {reader.link()}});
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0", 30s));
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("set WaveLengthDropButton 450"), "ok");
    ASSERT_EQ(app.request("set ReferenceWLbutton ---"), "ok");
    ASSERT_EQ(app.request("set shakingMode ---"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    ASSERT_TRUE(reader.waitForCommand("RN", 30s));
    // The "OD" after the read-out leaves once the grid is filled.
    const auto received = reader.received();
    const int before = int(std::count(received.begin(), received.end(), std::string("OD")));
    ASSERT_TRUE(reader.waitForCommand("OD", 30s, before + 1));
    ASSERT_EQ(::kill(pid_t(app.process().processId()), SIGTERM), 0);
    EXPECT_EQ(app.waitForExit(), 0);

    ArchiveConnection archive(QDir(app.dataHome()).filePath("PlateReader/archive.sqlite"));
    ASSERT_TRUE(archive.opened_);
    EXPECT_EQ(archive.column("SELECT measurement_filter FROM reads"), std::vector<std::string>{"450"});
    EXPECT_EQ(archive.column("SELECT COUNT(*) FROM wells"), std::vector<std::string>{"96"});
}
