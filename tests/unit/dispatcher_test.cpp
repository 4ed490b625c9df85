/*
 * Plays the plate reader's side of the serial line: the tests hand reply texts to the controller
 * and check the commands, alerts and window contents that follow. Without shaking, a run goes
 * "YI", then "MN" or "MD", then "RN" or "RD", the read-out and "OD"; a shaking mode puts "SP"
 * first. Each step waits for the reply to the one before, so a test has to give the replies in
 * that order. sent() returns the commands since its last call, which is why it often stands alone,
 * just to discard earlier ones. Text not yet handled waits in MyVariables::replyBuffer().
 */
#include <gtest/gtest.h>

#include "support/controller_fixture.h"
#include "results/result_file.h"
#include "results/result_text.h"
#include "support/readout_builder.h"

using testing_support::ControllerFixture;
using testing_support::filterReply;
using testing_support::PlateFields;
using std::chrono::microseconds;
using Commands = std::vector<std::string>;

namespace {
// Gives each well its own value, 1000 + 10 * column + row, so that a value in the wrong cell shows
// up: H12 (column 11, row 7) is 1117 and G9 (column 8, row 6) is 1086.
PlateFields plate() {
    PlateFields f;
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 8; ++r) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%04d", 1000 + c * 10 + r);
            // The fields are indexed [column][row], the other way round from windows.wells and
            // ReadOut::well(), which take the row first.
            f.single[c][r] = f.measured[c][r] = buf;
            f.reference[c][r] = "0500";
        }
    // Only the single-filter field of A1 turns negative. Its measured field stays at 1000, so a
    // dual run still shows 1000 - 500 there.
    f.single[0][0] = "-0250";
    return f;
}
}  // namespace

class Dispatcher : public ControllerFixture {
protected:
    // Ends with the reader adopted, the filters reported and the start-up commands and pauses
    // discarded, so that a test sees only what it causes itself.
    void SetUp() override {
        start(1);
        adopt();
        reportFilters();
        sent();
        services.pause.durations.clear();
    }
    // The operator's side of a run: measure, then confirm the set-up window.
    void setUpRun(const std::string& reference, const std::string& mode = "---") {
        controller->Measure();
        reply("RIer00da8\r");
        // Selects the first entry, "---", in advance: it stays selected when the wanted reference
        // is not in the pop-up, and nothing reports the missing title.
        windows.ReferenceWLbutton.selectIndex(0);
        const auto items = windows.ReferenceWLbutton.itemTitles();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == reference) windows.ReferenceWLbutton.selectIndex(static_cast<int>(i));
        const auto modes = windows.shakingMode.itemTitles();
        for (size_t i = 0; i < modes.size(); ++i)
            if (modes[i] == mode) windows.shakingMode.selectIndex(static_cast<int>(i));
        controller->doit();
        sent();
    }
};

// The measurement up to its read-out command.
#define RUN_TO_READOUT(reference)   \
    setUpRun(reference);            \
    reply("YIer00\r");              \
    reply(reference == std::string("---") ? "MNer00\r" : "MDer00\r"); \
    sent()

TEST_F(Dispatcher, SingleFilterRunFromPlateToGrid) {
    setUpRun("---");
    EXPECT_FALSE(windows.MeasureButton.isEnabled());
    reply("YIer00\r");
    EXPECT_EQ(sent(), Commands{"MNaf405"});
    EXPECT_EQ(windows.InitInfo.text(), "...measuring...");
    EXPECT_TRUE(MyVariables::replyBuffer().empty());
    // Drops the pauses made so far, so that the list checked below holds just those made while
    // "MNer00" is handled.
    services.pause.durations.clear();
    reply("MNer00\r");
    EXPECT_EQ(sent(), Commands{"RN"});
    EXPECT_EQ(services.pause.durations,
              (std::vector<microseconds>{microseconds(1000000), microseconds(500000), microseconds(1000000)}));
    services.clock.set(std::chrono::system_clock::from_time_t(1766059200));
    reply(testing_support::singleReadout(plate()));
    EXPECT_EQ(sent(), Commands{"OD"});
    EXPECT_TRUE(windows.measurement.isVisible());
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
    EXPECT_TRUE(windows.loadButton.isEnabled());
    EXPECT_EQ(windows.InitInfo.text(), "");
    // A cell is six characters wide: a minus sign or a blank, then the field divided by 1000.
    // "-0250" gives "-0.250" and "1117" gives " 1.117".
    EXPECT_EQ(windows.wells[0][0].text(), "-0.250");
    EXPECT_EQ(windows.wells[7][11].text(), " 1.117");
    EXPECT_EQ(windows.wells[6][8].text(), " 1.086");   // G9
    EXPECT_EQ(windows.Date.text().size(), 20u);
    EXPECT_EQ(windows.MeasFilter.text(), "Filter: 405");
    EXPECT_EQ(windows.RefFilter.text(), "Reference: ---");
}

TEST_F(Dispatcher, DualFilterRunWithShaking) {
    setUpRun("620", "medium");
    // setUpRun() has already emptied sent(), so the shaking command is read from the port's own
    // list of writes.
    EXPECT_EQ(port(0).writes.back(), "SPcy030in2\r");
    reply("SPer00\r");
    EXPECT_EQ(sent(), Commands{"YI"});
    EXPECT_EQ(windows.InitInfo.history.back(), "...init Plate...");
    reply("YIer00\r");
    EXPECT_EQ(sent(), Commands{"MDaf405bf620"});
    reply("MDer00\r");
    EXPECT_EQ(sent(), Commands{"RD"});
    reply(testing_support::dualReadout(plate()));
    EXPECT_EQ(sent(), Commands{"OD"});
    // A dual cell shows measurement minus reference: 1000 - 500 = 500 for A1 and 1117 - 500 = 617
    // for H12.
    EXPECT_EQ(windows.wells[0][0].text(), " 0.500");
    EXPECT_EQ(windows.wells[7][11].text(), " 0.617");
    EXPECT_EQ(windows.RefFilter.text(), "Reference: 620");
}

// One record behind every view: what was measured, and what the grid, the
// result text and the clipboard text show of it.
TEST_F(Dispatcher, TheReadOutRecordHoldsTheRunAndEveryViewRendersIt) {
    std::vector<core::ReadOut> observed;
    // The observer gets the record by reference; pushing it back makes a copy that stays valid
    // after the call.
    controller->addReadOutObserver([&](core::ReadOut& read) {
        observed.push_back(read);
        EXPECT_FALSE(windows.measurement.isVisible()) << "observers run before the grid is shown";
    });
    services.clock.set(std::chrono::system_clock::from_time_t(1766059200));
    setUpRun("620", "medium");
    // Lets time pass between start and read-out, so that a record using one moment for both would
    // fail: started is 1766059200, arrived is 40 seconds later.
    services.clock.advance(std::chrono::seconds(40));
    reply("SPer00\r");
    reply("YIer00\r");
    reply("MDer00\r");
    const std::string readout = testing_support::dualReadout(plate());
    reply(readout);

    ASSERT_EQ(observed.size(), 1u);
    const core::ReadOut& read = controller->shownReadOut();
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.measurementFilter, "405");
    EXPECT_EQ(read.referenceFilter, "620");
    EXPECT_EQ(read.shaking, (core::Shaking{"medium", 30}));
    EXPECT_EQ(read.started, std::chrono::system_clock::from_time_t(1766059200));
    EXPECT_EQ(read.arrived, std::chrono::system_clock::from_time_t(1766059240));
    EXPECT_EQ(read.port, "ttyUSB0");
    EXPECT_EQ(read.raw, readout);
    // The record keeps the two measured integers, 1117 and 500, beside the text, which holds only
    // their difference.
    EXPECT_EQ(read.well(7, 11).measurement, 1117);
    EXPECT_EQ(read.well(7, 11).reference, 500);
    const std::string fileText = results::buildResultText(read, ' ');
    const std::string clipText = results::buildResultText(read, '\t');
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) {
            const std::string& text = read.well(r, c).text;
            EXPECT_EQ(windows.wells[r][c].text(), text) << core::wellName(r, c);
            // One cellPosition() serves both texts, because they differ in a separator that is one
            // character long either way and so moves no offset.
            EXPECT_EQ(fileText.substr(results::cellPosition(r, c), 6), text) << core::wellName(r, c);
            EXPECT_EQ(clipText.substr(results::cellPosition(r, c), 6), text) << core::wellName(r, c);
        }
    EXPECT_EQ(windows.Date.text(), read.dateLabel);
    EXPECT_EQ(fileText.substr(results::kDatePosition, 20), read.dateLabel);
}

// A read-out that cannot be decoded still reaches the observers, marked as
// failed, with what arrived.
TEST_F(Dispatcher, AFailedReadOutReachesTheObserversWithItsText) {
    std::vector<core::ReadOut> observed;
    controller->addReadOutObserver([&](core::ReadOut& read) { observed.push_back(read); });
    RUN_TO_READOUT("---");
    // The carriage return closes the text after 300 characters, so it counts as a finished but
    // short read-out and the controller does not wait for more.
    const std::string cut = testing_support::singleReadout(plate()).substr(0, 300) + "\r";
    reply(cut);
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_TRUE(observed[0].failed);
    EXPECT_EQ(observed[0].raw, cut);
    EXPECT_EQ(observed[0].measurementFilter, "405");
}

TEST_F(Dispatcher, StaleFaultBeforeRecalibrationReply) {
    setUpRun("---");
    reply("YIer42\r");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Error 42"});
    EXPECT_EQ(sent(), Commands{"PI"});
    // The fault handled before must not colour this reply: success leads to the filter queries,
    // one for each of the six positions, and not to another "PI".
    reply("PIer00\r");
    EXPECT_EQ(sent(), (Commands{"RLsf1", "RLsf2", "RLsf3", "RLsf4", "RLsf5", "RLsf6"}));
    EXPECT_TRUE(MyVariables::replyBuffer().empty());
}

TEST_F(Dispatcher, AHandledFaultDoesNotHideOrRepeatInTheNextReply) {
    // A probe fault handled earlier, then a fault at plate initialisation.
    reply("RSer18\r");
    setUpRun("---");
    reply("YIer94\r");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Error 94"});
    EXPECT_EQ(sent(), Commands{"PI"});
    // A fault answering the recalibration is its own fault, not the last one again.
    services.alerts.shown.clear();
    // A failed recalibration is answered with a new "PI", so the cycle goes on until "PIer00"
    // comes.
    reply("PIer75\r");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Error 75"});
    EXPECT_EQ(sent(), Commands{"PI"});
    reply("PIer00\r");
    sent();
}

// A reader that repeats its fault raises one alert, not one per copy.
TEST_F(Dispatcher, ABurstOfFaultRepliesRaisesOneAlert) {
    setUpRun("---");
    // The first copy answers "YI" and starts the recalibration. From then on the reply to "PI" is
    // awaited, so the other four copies answer nothing and are only logged.
    for (int i = 0; i < 5; ++i) reply("YIer42\r");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Error 42"});
    EXPECT_EQ(sent(), Commands{"PI"});
    EXPECT_NE(services.console.lines.back().find("Ignored a fault reply"), std::string::npos);
}

// Replies that come in one read are each handled, in order, as if they had
// come one by one.
TEST_F(Dispatcher, RepliesInOneReadAreEachHandled) {
    setUpRun("---", "medium");
    // The second reply answers the "YI" that is sent while the first is handled, so the run has to
    // move on between two replies of the same read.
    reply("SPer00\rYIer00\r");
    EXPECT_EQ(sent(), (Commands{"YI", "MNaf405"}));
    EXPECT_EQ(windows.InitInfo.text(), "...measuring...");
    reply("MNer00\r" + testing_support::singleReadout(plate()));
    EXPECT_EQ(sent(), (Commands{"RN", "OD"}));
    EXPECT_EQ(windows.wells[0][0].text(), "-0.250");
    EXPECT_TRUE(MyVariables::replyBuffer().empty());
}

TEST_F(Dispatcher, UnrecognisedSuccessIsLoggedAndDiscarded) {
    for (const char* text : {"CDer00\r", "RIer00da5\r", "LNer00\r"}) {
        reply(text);
        EXPECT_TRUE(sent().empty()) << text;
        EXPECT_EQ(services.console.lines.back(), text);
        EXPECT_TRUE(MyVariables::replyBuffer().empty());
    }
    // After movePlateOUT() a plate reply is expected, and this one leads to "OD"; the "RI" reply
    // in the loop above came unasked and led to nothing.
    controller->movePlateOUT();
    sent();
    reply("RIer00da0\r");
    EXPECT_EQ(sent(), Commands{"OD"});
}

TEST_F(Dispatcher, RepliesNobodyAskedForAreLoggedAndIgnored) {
    const std::string readout = testing_support::singleReadout(plate());
    // While idle: a read-out, a measurement reply, a plate reply.
    for (const std::string& text : {readout, std::string("MNer00\r"), std::string("YIer00\r")}) {
        reply(text);
        EXPECT_TRUE(sent().empty());
        EXPECT_FALSE(windows.measurement.isVisible());
        EXPECT_TRUE(windows.MeasureButton.isEnabled());
        EXPECT_NE(services.console.lines.back().find("not sent"), std::string::npos);
    }
    // A second "MNer00" during a run asks for nothing more.
    setUpRun("---");
    reply("YIer00\r");
    sent();
    reply("MNer00\r");
    EXPECT_EQ(sent(), Commands{"RN"});
    reply("MNer00\r");
    EXPECT_TRUE(sent().empty());
    reply(readout);
    EXPECT_EQ(sent(), Commands{"OD"});
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
    EXPECT_TRUE(windows.SettingsButton.isEnabled());
    EXPECT_TRUE(windows.loadButton.isEnabled());
    // The read-out came once; another copy of it is not a new read.
    windows.Date.setText("kept");
    reply(readout);
    EXPECT_EQ(windows.Date.text(), "kept");
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
}

TEST_F(Dispatcher, EachFaultAlertThenRecalibration) {
    // The number after "er" goes into the alert, 42 as "Error 42". "PIer03" gets no such wording:
    // its alert shows the reply itself, carriage return included.
    const struct { const char* reply; const char* message; } cases[] = {
        {"YIer42\r", "Error 42"}, {"PIer75\r", "Error 75"}, {"PIer94\r", "Error 94"}, {"PIer03\r", "PIer03\r"},
    };
    setUpRun("---");   // each fault answers a command: the first "YI", then each "PI"
    for (const auto& c : cases) {
        MyVariables::replyBuffer().clear();
        services.alerts.shown.clear();
        reply(c.reply);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.message});
        EXPECT_EQ(sent(), Commands{"PI"});
    }
    EXPECT_EQ(services.alerts.shown.back().informative, "Reader is recalibrating..");
}

// Unlike a fault answering a run command, "RSer18" raises no alert, starts no recalibration and
// leaves the run waiting for its next reply.
TEST_F(Dispatcher, ProbeFaultAfterAdoptionChangesNothingVisible) {
    setUpRun("---");
    reply("RSer18\r");
    EXPECT_TRUE(services.alerts.shown.empty());
    EXPECT_TRUE(sent().empty());
    // The stale text must not shift the read-out that follows.
    reply("YIer00\r");
    reply("MNer00\r");
    sent();
    reply("RSer18\r");
    reply(testing_support::singleReadout(plate()));
    EXPECT_EQ(windows.wells[0][0].text(), "-0.250");
    EXPECT_EQ(windows.wells[7][11].text(), " 1.117");
}

TEST_F(Dispatcher, IncompleteReadoutKeepsThePreviousGrid) {
    // A marker that plate() never produces: it survives only if the failed read-out leaves the
    // grid alone.
    windows.wells[0][0].setText(" 9.999");
    RUN_TO_READOUT("---");
    const std::string whole = testing_support::singleReadout(plate());
    reply(whole.substr(0, 400) + "\r");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Incomplete read-out"});
    EXPECT_EQ(windows.wells[0][0].text(), " 9.999");
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
    EXPECT_EQ(sent(), Commands{"OD"});
}

TEST_F(Dispatcher, ADamagedPieceOfTheReadOutEndsTheRead) {
    const std::string whole = testing_support::singleReadout(plate());
    struct Case { const char* name; bool lastPiece; };
    // Each case is a full run, so the second one also shows that a failed read leaves the
    // controller ready to measure again.
    for (const Case c : {Case{"last piece", true}, Case{"middle piece", false}}) {
        MyVariables::replyBuffer().clear();
        services.alerts.shown.clear();
        RUN_TO_READOUT("---");
        reply(whole.substr(0, 300));
        if (c.lastPiece) {
            // 300 characters are already in, so size - 301 takes all the rest but the closing
            // carriage return; the bad byte then goes in just before it.
            reply(whole.substr(300, whole.size() - 301) + "\xff\r");
        } else {
            // No carriage return has come yet, and still the alert is expected at once: the bad
            // byte itself ends the read.
            reply(whole.substr(300, 100) + "\xff");
            EXPECT_EQ(alertMessages(), std::vector<std::string>{"Incomplete read-out"}) << c.name;
            // The rest of the same read-out is dropped, not taken for a fault.
            reply(whole.substr(400));
        }
        EXPECT_EQ(alertMessages(), std::vector<std::string>{"Incomplete read-out"}) << c.name;
        EXPECT_EQ(sent(), Commands{"OD"}) << c.name;
        EXPECT_TRUE(windows.MeasureButton.isEnabled()) << c.name;
        EXPECT_EQ(windows.InitInfo.text(), "") << c.name;
    }
}

TEST_F(Dispatcher, NoMeasurementFilterAtPlateReady) {
    setUpRun("---");
    // The list is emptied after the set-up window was confirmed, which shows that the filter is
    // looked up when "YIer00" arrives. With none to name, no "MN" goes out and the run ends.
    windows.WaveLengthDropButton.removeAllItems();
    reply("YIer00\r");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"No filter"});
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
}

TEST_F(Dispatcher, TheStartOfTheNextReplyInTheSamePieceIsKept) {
    setUpRun("---");
    controller->movePlateIN();
    sent();
    // The "CD" reply ends at its carriage return. The "Y" behind it has to stay in the buffer, or
    // the next piece could not complete "YIer00".
    reply("CDer00\rY");
    EXPECT_EQ(MyVariables::replyBuffer(), "Y");
    reply("Ier00\r");
    EXPECT_EQ(sent(), Commands{"MNaf405"});
}

TEST_F(Dispatcher, ReplySplitOverChunksIsSeenOnce) {
    setUpRun("---");
    reply("YIer42\r");
    sent();
    // Without its carriage return the reply is not acted on. Once complete it counts a single
    // time, giving one set of six filter queries.
    reply("PIer");
    EXPECT_TRUE(sent().empty());
    reply("00\r");
    EXPECT_EQ(sent().size(), 6u);
}

class FilterReplies : public ControllerFixture {
protected:
    void SetUp() override {
        start(1);
        adopt();
    }
};

// The replies come for positions 5, 2 and 3, yet the pop-ups list 2, 3 and 5, so the order of
// arrival must not matter.
TEST_F(FilterReplies, TitlesAndPopUpsInPositionOrder) {
    reply(filterReply('5', "620"));
    reply(filterReply('2', "405"));
    reply(filterReply('3', "450"));
    EXPECT_EQ(windows.WL2button.title(), "405nm");
    EXPECT_EQ(windows.WL5button.title(), "620nm");
    EXPECT_EQ(windows.WaveLengthDropButton.itemTitles(), (std::vector<std::string>{"405", "450", "620"}));
    EXPECT_EQ(windows.ReferenceWLbutton.itemTitles(), (std::vector<std::string>{"---", "405", "450", "620"}));
    EXPECT_EQ(windows.WaveLengthDropButton.selectedIndex(), 0);
    EXPECT_EQ(windows.ReferenceWLbutton.selectedIndex(), 0);
    ASSERT_EQ(controller->WLbuttons().size(), 6u);
    EXPECT_EQ(controller->WLbuttons()[4], &windows.WL5button);
}

TEST_F(FilterReplies, UnusableWavelengthsTitleDashAndListNothing) {
    // Neither "007" nor blanks count as a wavelength: the button gets a dash and the pop-ups no
    // entry, which leaves "---" alone in the reference list.
    reply(filterReply('5', "007"));
    reply(filterReply('6', "   "));
    EXPECT_EQ(windows.WL5button.title(), "-");
    EXPECT_EQ(windows.WL6button.title(), "-");
    EXPECT_TRUE(windows.WaveLengthDropButton.itemTitles().empty());
    EXPECT_EQ(windows.ReferenceWLbutton.itemTitles(), std::vector<std::string>{"---"});
}

TEST_F(FilterReplies, BadPositionIsIgnoredWithALine) {
    // Position 9 lies beyond the six slots, so the reply must leave the array as it was.
    reply("RLer00sf9wl405\r");
    EXPECT_EQ(MyVariables::filterWavelengths(), (std::array<std::string, 6>{}));
    EXPECT_NE(services.console.lines.back().find("Ignored filter reply"), std::string::npos);
}

// The six replies of the filter check as an adapter may hand them over: in
// one read, or cut anywhere, also inside a reply or right after a carriage
// return. Every position is filled.
class FilterRepliesCut : public FilterReplies, public ::testing::WithParamInterface<size_t> {};

TEST_P(FilterRepliesCut, AllSixFillTheirPositions) {
    std::string all;
    const char* wavelengths[] = {"405", "450", "492", "620", "340", "   "};
    for (int i = 0; i < 6; ++i) all += filterReply(static_cast<char>('1' + i), wavelengths[i]);
    // Six replies of 15 bytes make 90. A step of 0 would never end the loop, so 0 is turned into
    // the full 90. With 40 the pieces are 40, 40 and 10, since substr() stops at the end of the
    // text.
    const size_t piece = GetParam() ? GetParam() : all.size();
    for (size_t at = 0; at < all.size(); at += piece) reply(all.substr(at, piece));
    EXPECT_EQ(windows.WL1button.title(), "405nm");
    EXPECT_EQ(windows.WL2button.title(), "450nm");
    EXPECT_EQ(windows.WL3button.title(), "492nm");
    EXPECT_EQ(windows.WL4button.title(), "620nm");
    EXPECT_EQ(windows.WL5button.title(), "340nm");
    EXPECT_EQ(windows.WL6button.title(), "-");
    // 340 comes last because the list follows the filter positions, not the wavelengths; the blank
    // sixth position adds nothing.
    EXPECT_EQ(windows.WaveLengthDropButton.itemTitles(), (std::vector<std::string>{"405", "450", "492", "620", "340"}));
    EXPECT_TRUE(MyVariables::replyBuffer().empty());
}

// 0: all in one read; 15: one reply a read (each is 15 bytes long).
INSTANTIATE_TEST_SUITE_P(PieceSizes, FilterRepliesCut, ::testing::Values(0, 1, 5, 14, 15, 16, 40));

// A reader fault outside a run (moving the plate, say): nothing that sends
// a command is usable from the alert on, through the recalibration, until
// the filter check after it has ended.
TEST_F(Dispatcher, AFaultOutsideARunKeepsTheControlsOffUntilTheFilterCheckEnds) {
    const struct {
        void (app::SerialPortDemoController::*action)();
        const char* fault;
    } cases[] = {{&app::SerialPortDemoController::movePlateIN, "CDer94\r"},
                 {&app::SerialPortDemoController::movePlateOUT, "RIer42\r"}};
    auto anyUsable = [this] {
        const auto filters = windows.outlets().filterButtons();
        std::vector<ui::Button*> controls(filters.begin(), filters.end());
        for (ui::Button* b : {windows.outlets().MeasureButton, windows.outlets().SettingsButton,
                              windows.outlets().plateInButton, windows.outlets().plateOutButton})
            controls.push_back(b);
        return std::any_of(controls.begin(), controls.end(), [](ui::Button* b) { return b->isEnabled(); });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        services.alerts.shown.clear();
        // Starts as true, so that the check below also fails if the alert never runs and the
        // callback is not called.
        bool usableDuringAlert = true;
        // Captures a variable that lives for one round of the loop, so each round installs a new
        // callback and the last one is removed after the loop.
        services.alerts.onRun = [&](const ui::Alert&) { usableDuringAlert = anyUsable(); };
        ((*controller).*c.action)();
        sent();
        reply(c.fault);
        EXPECT_EQ(alertMessages().size(), 1u);
        EXPECT_EQ(sent(), Commands{"PI"});
        EXPECT_FALSE(usableDuringAlert);
        EXPECT_FALSE(anyUsable()) << "usable during the recalibration";
        reply("PIer00\r");
        EXPECT_EQ(sent().size(), 6u);
        // The check counts as ended once its six queries are out: the button is usable here,
        // although reportFilters() answers them only afterwards.
        EXPECT_TRUE(windows.MeasureButton.isEnabled()) << "not usable after the filter check";
        reportFilters();
    }
    services.alerts.onRun = nullptr;
}
