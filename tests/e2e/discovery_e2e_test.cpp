// The search for the reader among the ports, watched from the devices' side:
// the real program against simulated readers on pseudo-terminals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QSerialPort>
#include <QSettings>

#include <cerrno>
#include <cstring>

#include "e2e/e2e_checks.h"

using namespace e2e;

namespace {

// Builds the whole expected command list for a reader that gets adopted: the given commands first,
// then the filter check, RLsf1 to RLsf6. The argument is a copy, so the caller's list is
// untouched.
std::vector<std::string> withFilterCheck(std::vector<std::string> commands) {
    commands.insert(commands.end(), kFilterCheck.begin(), kFilterCheck.end());
    return commands;
}

// The first `n` commands the device received.
std::vector<std::string> firstReceived(const Simulator& sim, size_t n) {
    auto commands = sim.received();
    // A shorter list is returned as it is, so a comparison with it fails instead of reading past
    // the end.
    if (commands.size() > n) commands.resize(n);
    return commands;
}

}  // namespace

TEST(EndToEndDiscovery, NoPortAtAllEndsWithTheAlertAfterTheDeadline) {
    Application app({});
    const auto alert = app.waitForAlert(30s);
    ASSERT_TRUE(alert);
    EXPECT_EQ(textsOf(*alert).message, kNoReaderMessage);
    EXPECT_EQ(textsOf(*alert).informative, kNoReaderInformative);
    EXPECT_TRUE(app.running());

    // Answer 0 ends the program, and giving up this way still counts as a normal exit with code 0.
    ASSERT_EQ(app.request("answer 0"), "ok");
    EXPECT_EQ(app.waitForExit(), 0);
}

// Each port gets the same two RS, and only the one that replies goes on to the filter check. The
// silent ones must be closed again and free for other programs.
TEST(EndToEndDiscovery, ReaderOnTheThirdPortIsAdoptedAndTheOthersAreReleased) {
    Scratch scratch;
    Simulator first(scratch.path("first"), {"--personality", "silent"});
    Simulator second(scratch.path("second"), {"--personality", "silent"});
    Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(first.started() && second.started() && reader.started());
    Application app({.ports = {first.link(), second.link(), reader.link()}});

    // RLsf6 is the last command of the filter check. Waiting for it makes the exact comparison of
    // the received list safe from running too early.
    ASSERT_TRUE(reader.waitForCommand("RLsf6", 30s));
    EXPECT_EQ(reader.received(), withFilterCheck({"RS", "RS"}));
    ASSERT_TRUE(app.waitForAnswer("text WL4button", "620nm"));

    for (Simulator* other : {&first, &second}) {
        SCOPED_TRACE(other->link().toStdString());
        // The hang-up has to be seen first, since the port can't be opened exclusively while the
        // program still holds it.
        EXPECT_TRUE(waitForEvent(*other, "HANGUP"));
        EXPECT_EQ(other->received(), (std::vector<std::string>{"RS", "RS"}));
        // Opened once for the probe, closed once after the adoption.
        const auto kinds = kindsSeen(*other);
        EXPECT_EQ(countOf(kinds, "CONNECT"), 1);
        EXPECT_EQ(kinds.back(), "HANGUP");
        EXPECT_TRUE(canOpenExclusively(other->link()));
    }
    EXPECT_EQ(app.request("alert"), "none");
}

// The order of the ports does not decide, but the first complete reply does. The slow reader sends
// one byte every 500 ms, so the quick one overtakes it although it is listed second.
TEST(EndToEndDiscovery, FirstReplyHandledWinsAndTheOtherReaderIsLeftForASecondCopy) {
    Scratch scratch;
    // The first reader is probed first but its reply trickles in, so the
    // second reader's reply is the first one complete.
    Simulator slow(scratch.path("slow"), {"--chunk", "1", "--gap-ms", "500"});
    Simulator quick(scratch.path("quick"));
    ASSERT_TRUE(slow.started() && quick.started());
    Application app({.ports = {slow.link(), quick.link()}});

    ASSERT_TRUE(quick.waitForCommand("RLsf6", 30s));
    EXPECT_EQ(quick.received(), withFilterCheck({"RS", "RS"}));
    ASSERT_TRUE(waitForEvent(slow, "HANGUP"));
    EXPECT_EQ(slow.received(), (std::vector<std::string>{"RS", "RS"}));
    EXPECT_TRUE(app.waitForLine("Reader found on quick"));

    // Another copy of the program, started on the same machine, finds the
    // reader the first one left free.
    Application secondCopy({.ports = {slow.link(), quick.link()}});
    // Waiting only for RLsf1 is enough to show the adoption, as each reply of this reader takes
    // seconds to trickle in.
    EXPECT_TRUE(slow.waitForCommand("RLsf1", 30s));
    // The list spans both runs: two RS from the first copy, two from the second, then the first
    // filter query. It is cut to five because more queries may follow at any moment.
    EXPECT_EQ(firstReceived(slow, 5), (std::vector<std::string>{"RS", "RS", "RS", "RS", "RLsf1"}));
    EXPECT_TRUE(secondCopy.waitForLine("Reader found on slow"));
    // Unchanged since the first check, so the second copy sent nothing to the reader already in
    // use.
    EXPECT_EQ(quick.received(), withFilterCheck({"RS", "RS"}));
    EXPECT_EQ(app.request("alert"), "none");
    EXPECT_EQ(secondCopy.request("alert"), "none");
}

// One stored setting with what must follow from it: the full list of commands on the wire and the
// state of the check box.
struct CalibOnStartCase {
    const char* title;
    int stored;
    std::vector<std::string> wire;
    const char* checkBox;
};

// GoogleTest finds this function by its name and the argument's namespace, and prints the title in
// place of the raw bytes of the struct.
void PrintTo(const CalibOnStartCase& c, std::ostream* out) { *out << c.title; }

class EndToEndCalibOnStart : public ::testing::TestWithParam<CalibOnStartCase> {};

TEST_P(EndToEndCalibOnStart, StoredChoiceDecidesBetweenCalibrationAndFilterCheck) {
    Scratch scratch;
    Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(reader.started());
    const QString configHome = scratch.path("config");
    {
        // The inner block matters: the destructor of QSettings writes the file, and that must
        // happen before the program starts and reads it.
        QSettings store(configHome + "/PlateReader/PlateReader.conf", QSettings::IniFormat);
        store.setValue("calibOnStart", GetParam().stored);
    }
    Application app({.ports = {reader.link()}, .configHome = configHome});

    ASSERT_TRUE(reader.waitForCommand("RLsf6", 30s));
    EXPECT_EQ(reader.received(), GetParam().wire);
    EXPECT_EQ(app.request("state calibOnStart"), GetParam().checkBox);
    // True only for the case with PI in its list, as the other has no calibration to put in order.
    if (countOf(GetParam().wire, "PI")) {
        // The filter check follows the reader's answer to the calibration.
        std::vector<std::string> order;
        // Keeps just two kinds of event, the reply to PI and the first filter query, each cut to
        // six characters. The reply must come first, so a query sent without waiting for it would
        // swap the two.
        for (const WireEvent& e : reader.log())
            if ((e.kind == "TX" && e.text.rfind("PIer00", 0) == 0) || (e.kind == "RX" && e.text == "RLsf1"))
                order.push_back(e.kind + " " + e.text.substr(0, 6));
        EXPECT_EQ(order, (std::vector<std::string>{"TX PIer00", "RX RLsf1"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stored, EndToEndCalibOnStart,
    ::testing::Values(CalibOnStartCase{"On", 1, withFilterCheck({"RS", "RS", "PI"}), "enabled=1 visible=0 checked=1"},
                      CalibOnStartCase{"Off", 0, withFilterCheck({"RS", "RS"}), "enabled=1 visible=0 checked=0"}),
    [](const auto& info) { return std::string(info.param.title); });

// Unlike the test without ports, this port opens and takes both RS, but no reply comes. The user
// sees the same alert, with no line added for the port.
TEST(EndToEndDiscovery, ReaderThatNeverAnswersEndsWithTheAlertAfterTheDeadline) {
    Scratch scratch;
    Simulator mute(scratch.path("mute"), {"--personality", "silent"});
    ASSERT_TRUE(mute.started());
    Application app({.ports = {mute.link()}});

    const auto alert = app.waitForAlert(30s);
    ASSERT_TRUE(alert);
    EXPECT_EQ(textsOf(*alert).message, kNoReaderMessage);
    EXPECT_EQ(textsOf(*alert).informative, kNoReaderInformative);
    EXPECT_EQ(mute.received(), (std::vector<std::string>{"RS", "RS"}));

    ASSERT_EQ(app.request("answer 0"), "ok");
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(EndToEndDiscovery, AlertNamesEachPortThatCouldNotBeOpenedAndWhy) {
    Scratch scratch;
    // Nothing is ever created at this path, so opening it fails with ENOENT.
    const QString absent = scratch.path("absent");
    // A reader that another program holds for itself.
    Simulator held(scratch.path("held"));
    ASSERT_TRUE(held.started());
    // QSerialPort takes the device for itself, so the program's own attempt gets EBUSY. The holder
    // is this test process, which is why the expected text has its pid and the name e2e_tests;
    // renaming the test binary would break the comparison.
    QSerialPort holder(held.link());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    Application app({.ports = {absent, held.link()}});

    const auto alert = app.waitForAlert(30s);
    ASSERT_TRUE(alert);
    EXPECT_EQ(textsOf(*alert).message, kNoReaderMessage);
    EXPECT_EQ(textsOf(*alert).informative,
              escapedLines({kNoReaderInformative, "absent: " + std::string(std::strerror(ENOENT)),
                            "held: " + std::string(std::strerror(EBUSY)) + ", held by e2e_tests (pid " +
                                std::to_string(::getpid()) + ") (another program is using it)"}));
    EXPECT_TRUE(held.received().empty());

    ASSERT_EQ(app.request("answer 0"), "ok");
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(EndToEndDiscovery, BackToBackCommandsReachTheReaderHalfASecondApart) {
    Scratch scratch;
    Simulator reader(scratch.path("reader"), {}, "0");
    ASSERT_TRUE(reader.started());
    Application app({.ports = {reader.link()}});

    ASSERT_TRUE(reader.waitForCommand("RLsf6", 30s));
    std::vector<double> probes, filterQueries;
    for (const WireEvent& e : reader.log()) {
        if (e.kind != "RX") continue;
        if (e.text == "RS") probes.push_back(e.time);
        if (e.text.rfind("RLsf", 0) == 0) filterQueries.push_back(e.time);
    }
    // Gaps are measured within each list, not between the last RS and the first query. The limit
    // leaves 50 ms for jitter: RS at 1.00 and 1.48 passes, at 1.00 and 1.40 fails.
    for (const auto* times : {&probes, &filterQueries})
        for (size_t i = 1; i < times->size(); ++i)
            EXPECT_GE((*times)[i] - (*times)[i - 1], 0.45) << "command " << i;
    // With fewer than two entries the loop above compares nothing, so the counts prove that one
    // gap and five gaps were really measured.
    EXPECT_EQ(probes.size(), 2u);
    EXPECT_EQ(filterQueries.size(), 6u);
}
