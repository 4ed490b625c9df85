// ports, filters, plate and calibrate end to end; one reader for one
// program at a time; no widgets or GUI library in the process.
#include <gtest/gtest.h>

#include <QFile>
#include <fstream>

#include "cli/cli_run.h"
#include "support/e2e.h"
#include "support/qt_events.h"

using namespace cli_test;

namespace {
// One query per filter position. They go over the wire at every program start and once more after
// a calibration.
const std::vector<std::string> kFilterCheck{"RLsf1", "RLsf2", "RLsf3", "RLsf4", "RLsf5", "RLsf6"};

// Builds the commands expected from one program run: RS twice, the six filter queries, then what
// the command itself sends.
std::vector<std::string> startUp(const std::vector<std::string>& tail) {
    std::vector<std::string> all{"RS", "RS"};
    all.insert(all.end(), kFilterCheck.begin(), kFilterCheck.end());
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}
}  // namespace

TEST(Commands, FiltersListsTheSixPositions) {
    e2e::Scratch scratch;
    // An empty field is a position without a filter. The list has six fields, the last one empty,
    // and positions 3 and 6 come out as "-".
    e2e::Simulator sim(scratch.path("reader"), {"--filters", "405,450,,620,340,"});
    ASSERT_TRUE(sim.started());
    const Finished run = runCli({"--port", sim.link(), "filters"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1\t405\n2\t450\n3\t-\n4\t620\n5\t340\n6\t-\n");
    // The empty tail is the point: the start-up queries already give the answer, so filters sends
    // nothing more.
    EXPECT_EQ(sim.received(), startUp({}));
}

TEST(Commands, PlateInAndOutAndCalibrate) {
    e2e::Scratch scratch;
    e2e::Simulator sim(scratch.path("reader"));
    ASSERT_TRUE(sim.started());
    Finished run = runCli({"--port", sim.link(), "plate", "out"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sim.received(), startUp({"RI", "OD"}));
    run = runCli({"--port", sim.link(), "plate", "in"});
    EXPECT_EQ(run.status, 0) << run.err;
    run = runCli({"--port", sim.link(), "calibrate"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The simulator outlives all three runs and its log keeps growing, so the whole sequence is
    // compared: 10 commands for plate out, 9 for plate in, 9 plus 6 repeated filter queries for
    // calibrate, 34 in total.
    std::vector<std::string> expected = startUp({"RI", "OD"});
    for (const auto& tail : {startUp({"CD"}), startUp({"PI"})}) expected.insert(expected.end(), tail.begin(), tail.end());
    expected.insert(expected.end(), kFilterCheck.begin(), kFilterCheck.end());
    EXPECT_EQ(sim.received(), expected);
}

TEST(Commands, PortsTellsReadersFromOtherDevicesAndWhyAPortWouldNotOpen) {
    e2e::Scratch scratch;
    e2e::Simulator reader(scratch.path("reader"));
    e2e::Simulator mute(scratch.path("mute"), {"--personality", "silent"});
    e2e::Simulator other(scratch.path("other"), {"--personality", "garbage"});
    ASSERT_TRUE(reader.started() && mute.started() && other.started());
    const QString missing = scratch.path("missing");
    // The paths are joined with ':' into one variable, and the lines are expected in the order
    // given here.
    const Finished run = runCli({"ports"}, {"PLATEREADER_PORTS=" + QStringList{reader.link(), mute.link(), other.link(), missing}.join(':')});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0], "reader\t" + reader.link().toStdString() + "\t-\treader");
    EXPECT_EQ(lines[1], "mute\t" + mute.link().toStdString() + "\t-\tno answer");
    EXPECT_EQ(lines[2].rfind("other\t" + other.link().toStdString() + "\t-\t", 0), 0u) << lines[2];
    // Looks only at the field after the last tab, because the path before it may contain the word
    // "reader" too.
    EXPECT_NE(lines[2].substr(lines[2].rfind('\t') + 1), "reader");
    EXPECT_EQ(lines[3].rfind("missing\t" + missing.toStdString() + "\t-\tnot opened: missing: ", 0), 0u) << lines[3];
    // Listing sends the two RS and stops: no filter query follows, unlike the start of the other
    // commands.
    EXPECT_EQ(reader.received(), (std::vector<std::string>{"RS", "RS"}));
}

// The window and the command line never share the reader: the second to
// come is refused and names the holder.
TEST(Commands, ABusyPortNamesTheProgramHoldingIt) {
    e2e::Scratch scratch;
    e2e::Simulator sim(scratch.path("reader"), {}, "1");
    ASSERT_TRUE(sim.started());
    CliProcess first({"--port", sim.link(), "measure", "--filter", "450", "--shake", "low", "--seconds", "3"});
    // Seeing the shake command (low, 3 seconds) on the wire proves that the first program has the
    // port open and will stay busy for a while. Without this wait the second could get there
    // first.
    ASSERT_TRUE(sim.waitForCommand("SPcy003in1", 30s));

    // The same device through its own name, not the link the first one used.
    const QString device = QFile::symLinkTarget(sim.link());
    const Finished second = runCli({"--port", device, "filters"});
    EXPECT_EQ(second.status, 3) << second.err;
    const std::string holder = "held by platereader-cli (pid " + std::to_string(first.pid()) + ")";
    EXPECT_NE(second.err.find(holder), std::string::npos) << second.err;
    // The refused attempt must not disturb the measurement under way.
    EXPECT_EQ(first.wait().status, 0);

    // The window, second to come, says the same in its alert.
    CliProcess again({"--port", sim.link(), "measure", "--filter", "450", "--shake", "low", "--seconds", "3"});
    // The log still holds this command from the first measurement, so the wait is for its second
    // occurrence; otherwise the window could start before the port is taken again.
    ASSERT_TRUE(sim.waitForCommand("SPcy003in1", 30s, 2));
    e2e::Application window({{device}});
    const auto alert = window.waitForAlert(20s);
    ASSERT_TRUE(alert.has_value());
    EXPECT_NE(alert->find("No Reader found"), std::string::npos) << *alert;
    EXPECT_NE(alert->find("held by platereader-cli (pid " + std::to_string(again.pid()) + ")"), std::string::npos) << *alert;
    EXPECT_EQ(again.wait().status, 0);
}

TEST(Commands, NoWidgetsOrGuiLibraryInTheProcess) {
    e2e::Scratch scratch;
    e2e::Simulator sim(scratch.path("reader"), {}, "1");
    ASSERT_TRUE(sim.started());
    CliProcess cli({"--port", sim.link(), "measure", "--filter", "450", "--shake", "low", "--seconds", "2"});
    ASSERT_TRUE(sim.waitForCommand("SPcy002in1", 30s));
    // The kernel lists the libraries mapped into a process here only while it lives; the 2 seconds
    // of shaking keep it alive for the read.
    std::ifstream maps("/proc/" + std::to_string(cli.pid()) + "/maps");
    const std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    // These two must be present. If the list could not be read it would be empty, and the checks
    // for absent libraries below would pass without proving anything.
    EXPECT_NE(all.find("libQt6Core"), std::string::npos);
    EXPECT_NE(all.find("libQt6SerialPort"), std::string::npos);
    for (const char* library : {"libQt6Widgets", "libQt6Gui", "libQt6DBus", "libQt6Network"})
        EXPECT_EQ(all.find(library), std::string::npos) << library;
    EXPECT_EQ(cli.wait().status, 0);
}

// `ports` names the program that holds a busy port, as measure does.
TEST(Commands, PortsNamesTheHolderOfABusyPort) {
    e2e::Scratch scratch;
    e2e::Simulator sim(scratch.path("reader"), {}, "1");
    ASSERT_TRUE(sim.started());
    CliProcess first({"--port", sim.link(), "measure", "--filter", "450", "--shake", "low", "--seconds", "3"});
    ASSERT_TRUE(sim.waitForCommand("SPcy003in1", 30s));
    const Finished ports = runCli({"--port", sim.link(), "ports"});
    // A busy port is a finding for ports, not a failure: the status is 0 and the holder stands on
    // standard output, whereas filters ends with 3 and names it on standard error.
    EXPECT_EQ(ports.status, 0) << ports.err;
    const std::string holder = "held by platereader-cli (pid " + std::to_string(first.pid()) + ")";
    EXPECT_NE(ports.out.find(holder), std::string::npos) << ports.out;
    EXPECT_EQ(first.wait().status, 0);
}
