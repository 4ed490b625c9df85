/*
 * Runs the real program against a simulated reader and drives it by text requests, as an operator
 * would click. The simulator writes the plate it will report to a file, and the tests work out the
 * expected grid from that file and compare it with the one on screen. Each test starts the
 * simulator before the program, waits for a filter label or an enabled button, measures, and then
 * checks the grid and the commands the reader received. Waits on the program's labels mark each
 * stage, so a check placed before its wait could see the previous state.
 */
#include <gtest/gtest.h>

#include "fault_tour_fixture.h"
#include "support/e2e.h"

using namespace e2e;
using fault_tour::dualGrid;
using fault_tour::readPlate;
using fault_tour::singleGrid;

namespace {
// Returns once the MeasFilter label names the filter, which callers take as the sign that the grid
// can be compared. A failed ASSERT leaves only this function, not the calling test.
void measureSingle(Application& app, const std::string& filter) {
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    EXPECT_EQ(app.request("set WaveLengthDropButton " + filter), "ok");
    EXPECT_EQ(app.request("set ReferenceWLbutton ---"), "ok");
    EXPECT_EQ(app.request("set shakingMode ---"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    ASSERT_TRUE(app.waitForAnswer("text MeasFilter", "Filter: " + filter, 30s));
}
}  // namespace

TEST(EndToEnd, StartUpThenSingleAndDualMeasurement) {
    Scratch scratch;
    const QString plateFile = scratch.path("plate.txt");
    Simulator sim(scratch.path("reader"), {"--seed", "7", "--write-plate", plateFile});
    ASSERT_TRUE(sim.started());
    Application app({{sim.link()}});

    ASSERT_TRUE(app.waitForAnswer("text WL4button", "620nm"));
    EXPECT_EQ(app.request("text WL5button"), "-");
    // The four fitted filters follow "---", separated by tabs; the empty fifth slot, shown as "-",
    // adds no entry.
    EXPECT_EQ(app.request("items ReferenceWLbutton"), "---\t405\t450\t492\t620");

    // Single filter, no shaking.
    measureSingle(app, "450");
    EXPECT_EQ(app.request("text RefFilter"), "Reference: ---");

    const auto plate = readPlate(plateFile);
    ASSERT_EQ(plate.size(), 96u);
    EXPECT_EQ(app.grid(), singleGrid(plate));
    // One "OD" belongs to the start of a run and one follows the read-out, so the second shows
    // that the dialogue has reached its end.
    EXPECT_TRUE(sim.waitForCommand("OD", 10s, 2));

    // Dual filter with shaking.
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    EXPECT_EQ(app.request("set WaveLengthDropButton 405"), "ok");
    EXPECT_EQ(app.request("set ReferenceWLbutton 620"), "ok");
    EXPECT_EQ(app.request("set shakingMode medium"), "ok");
    EXPECT_EQ(app.request("set shakingTime 5"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    // The first run left this label at "Reference: ---", so the change to 620 can only come from
    // the second run.
    ASSERT_TRUE(app.waitForAnswer("text RefFilter", "Reference: 620", 30s));
    // The time is padded to three digits and the mode becomes a digit: 5 seconds at medium gives
    // "005" and "2".
    EXPECT_TRUE(sim.waitForCommand("SPcy005in2"));
    EXPECT_TRUE(sim.waitForCommand("MDaf405bf620"));
    EXPECT_EQ(app.grid(), dualGrid(plate));

    // Closing the main window ends the run without the reader alert.
    ASSERT_EQ(app.request("close window"), "ok");
    EXPECT_EQ(app.waitForExit(), 0);
    for (const auto& line : app.lines()) EXPECT_EQ(line.find("No Reader found"), std::string::npos);
}

// Every probe answered "er18" leaves that text in the buffer ahead of the
// filter replies and the read-out, which arrive in 7-byte pieces.
TEST(EndToEnd, StaleProbeFaultAndSmallPiecesDecodeTheSame) {
    Scratch scratch;
    const QString plateFile = scratch.path("plate.txt");
    Simulator sim(scratch.path("reader"), {"--seed", "11", "--write-plate", plateFile, "--fault", "RS=er18", "--chunk", "7"});
    ASSERT_TRUE(sim.started());
    Application app({{sim.link()}});
    ASSERT_TRUE(app.waitForAnswer("text WL3button", "492nm"));
    EXPECT_EQ(app.request("items WaveLengthDropButton"), "405\t450\t492\t620");
    measureSingle(app, "620");
    const auto plate = readPlate(plateFile);
    ASSERT_EQ(plate.size(), 96u);
    EXPECT_EQ(app.grid(), singleGrid(plate));
    EXPECT_EQ(app.request("alert"), "none");
}

// Filter buttons and plate in/out do nothing while the plate is being read:
// no command goes into the running dialogue, and the read-out comes whole.
TEST(EndToEnd, ClicksOnReaderControlsDuringAReadSendNothing) {
    Scratch scratch;
    const QString plateFile = scratch.path("plate.txt");
    Simulator sim(scratch.path("reader"), {"--seed", "5", "--write-plate", plateFile});
    ASSERT_TRUE(sim.started());
    Application app({{sim.link()}});
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("click SettingsButton"), "ok");
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    EXPECT_EQ(app.request("set WaveLengthDropButton 450"), "ok");
    EXPECT_EQ(app.request("set ReferenceWLbutton ---"), "ok");
    EXPECT_EQ(app.request("set shakingMode ---"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    // The clicks below must fall inside the running read, or they would prove nothing.
    ASSERT_TRUE(app.waitForAnswer("text InitInfo", "...measuring...", 20s));
    for (const char* control : {"WL1button", "WL6button", "movePlateIN", "movePlateOUT", "loadButton"}) {
        // rfind with position 0 tests the prefix only, so the visible and checked fields may have
        // any value.
        EXPECT_EQ(app.request(std::string("state ") + control).rfind("enabled=0", 0), 0u) << control;
        app.request(std::string("click ") + control);
    }
    ASSERT_TRUE(app.waitForAnswer("text MeasFilter", "Filter: 450", 30s));
    EXPECT_EQ(app.grid(), singleGrid(readPlate(plateFile)));
    EXPECT_EQ(app.request("alert"), "none");
    ASSERT_TRUE(app.waitForAnswer("state WL1button", "enabled=1 visible=1 checked=0"));
    EXPECT_EQ(app.request("state movePlateIN").rfind("enabled=1", 0), 0u);
    // The log covers the whole session, so neither command may appear at start-up either.
    for (const std::string& command : sim.received())
        EXPECT_TRUE(command.rfind("XSxy", 0) != 0 && command != "CD") << command;
}
