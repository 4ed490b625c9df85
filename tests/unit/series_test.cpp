// Repeated reads: the same dialogue again on a schedule, every read kept.
#include <gtest/gtest.h>

#include "actions/series_schedule.h"
#include "support/controller_fixture.h"
#include "support/readout_builder.h"

using testing_support::ControllerFixture;
using Commands = std::vector<std::string>;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

// Gives every well the same valid field; these tests are about the dialogue and its timing, not
// the values.
std::string aReadOut() {
    testing_support::PlateFields f;
    for (auto& column : f.single)
        for (auto& field : column) field = "0250";
    return testing_support::singleReadout(f);
}

// Starts each test with an adopted reader, known filters and a fixed clock. Time moves only when a
// test advances it, so delays can be compared exactly.
class Series : public ControllerFixture {
protected:
    void SetUp() override {
        start(1);
        adopt();
        reportFilters();
        // The observer receives a reference, so each read is copied to be compared after the
        // series has ended.
        controller->addReadOutObserver([this](core::ReadOut& read) { reads.push_back(read); });
        services.clock.set(std::chrono::system_clock::from_time_t(1766059200));
    }
    void startSeries(const std::string& count, const std::string& interval, const std::string& mode = "---",
                     bool shakeEvery = false) {
        controller->Measure();
        // The set-up fields are filled after this reply, because opening the window sets the count
        // back to 1 and would undo an earlier entry.
        reply("RIer00da8\r");
        const auto modes = windows.shakingMode.itemTitles();
        for (size_t i = 0; i < modes.size(); ++i)
            if (modes[i] == mode) windows.shakingMode.selectIndex(static_cast<int>(i));
        windows.shakingTime.setText("5");
        windows.repeatCount.setText(count);
        windows.repeatInterval.setText(interval);
        windows.shakeEveryRead.setState(shakeEvery ? 1 : 0);
        // Discards what opening the window sent, so that the next call returns the commands of the
        // run alone.
        sent();
        services.pause.durations.clear();
        controller->doit();
    }
    // The reader answers one read, taking `duration` on the clock.
    Commands answerOneRead(seconds duration, bool shaken = false) {
        // The first command is already out before any answer, sent by doit() or by the timer of
        // the next read, so it is collected first.
        Commands wire = sent();
        if (shaken) {
            reply("SPer00\r");
            for (auto& c : sent()) wire.push_back(c);
        }
        reply("YIer00\r");
        reply("MNer00\r");
        // The clock has to move before the read-out arrives, since the end of the read is timed
        // then.
        services.clock.advance(duration);
        // Older timers are dropped so that index 0 is the one armed by the read-out, as
        // fireNextRead() expects.
        services.timers.armed.clear();
        reply(aReadOut());
        for (auto& c : sent()) wire.push_back(c);
        return wire;
    }
    // Fires the timer that starts the next read; returns its delay.
    // The first timer armed after the read-out is the next read's.
    std::optional<milliseconds> fireNextRead() {
        if (services.timers.armed.empty() || services.timers.armed[0].fired) return std::nullopt;
        const milliseconds delay = services.timers.armed[0].delay;
        // The clock is moved by the delay first, so that the timer finds the time at which it
        // would really fire.
        services.clock.advance(delay);
        services.timers.fire(0);
        return delay;
    }
    std::vector<core::ReadOut> reads;
};

TEST_F(Series, ThreeReadsSendTheDialogueThreeTimesOnTheirSchedule) {
    startSeries("3", "60");
    EXPECT_TRUE(windows.seriesProgress.visible);
    EXPECT_EQ(windows.seriesProgress.maximum, 3);
    EXPECT_TRUE(windows.StopButton.isEnabled());
    const Commands dialogue{"YI", "MNaf405", "RN", "OD"};
    EXPECT_EQ(answerOneRead(seconds(10)), dialogue);
    // The pauses of the first read serve as the measure for the later ones, so no durations have
    // to be repeated here.
    const auto firstPauses = services.pause.durations;
    EXPECT_FALSE(windows.MeasureButton.isEnabled()) << "busy between the reads of a series";
    for (int k = 2; k <= 3; ++k) {
        services.pause.durations.clear();
        // The interval runs from start to start: 60 s less the 10 s the read took leaves 50 s.
        EXPECT_EQ(fireNextRead(), milliseconds(50000)) << "read " << k << " starts 60 s after the one before";
        EXPECT_EQ(windows.InitInfo.text(), "cycle " + std::to_string(k) + " of 3: ...init Plate...");
        EXPECT_EQ(answerOneRead(seconds(10)), dialogue);
        EXPECT_EQ(services.pause.durations, firstPauses) << "the pauses of a single read";
    }
    EXPECT_FALSE(fireNextRead()) << "no fourth read";

    ASSERT_EQ(reads.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(reads[k].cycle, k + 1);
        EXPECT_EQ(reads[k].seriesId, reads[0].seriesId);
        // Elapsed time counts from the start of the series to the end of each read: 10, 70 and 130
        // s.
        EXPECT_DOUBLE_EQ(reads[k].elapsedSeconds, 60.0 * k + 10.0);
    }
    EXPECT_EQ(reads[0].seriesId.size(), 36u);
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
    EXPECT_FALSE(windows.StopButton.isEnabled());
    EXPECT_FALSE(windows.seriesProgress.visible);
    EXPECT_EQ(windows.InitInfo.text(), "");
}

TEST_F(Series, AReadLongerThanTheIntervalStartsTheNextAtOnceAndIsLate) {
    startSeries("2", "5");
    answerOneRead(seconds(12));
    // The second read was due at 5 s but the first ended at 12 s, so it starts without delay and
    // is 12 - 5 = 7 s late.
    EXPECT_EQ(fireNextRead(), milliseconds(0));
    answerOneRead(seconds(12));
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_DOUBLE_EQ(reads[1].lateSeconds, 7.0);
}

TEST_F(Series, ShakingBeforeEveryReadOrOnlyTheFirst) {
    startSeries("2", "0", "low", false);
    EXPECT_EQ(answerOneRead(seconds(1), true), (Commands{"SPcy005in1", "YI", "MNaf405", "RN", "OD"}));
    fireNextRead();
    EXPECT_EQ(answerOneRead(seconds(1)), (Commands{"YI", "MNaf405", "RN", "OD"}));

    // The same controller runs a second series, which also shows that the first one has ended and
    // left no shaking choice behind.
    startSeries("2", "0", "low", true);
    answerOneRead(seconds(1), true);
    fireNextRead();
    EXPECT_EQ(answerOneRead(seconds(1), true), (Commands{"SPcy005in1", "YI", "MNaf405", "RN", "OD"}));
}

TEST_F(Series, StopEndsTheSeriesAfterTheReadUnderWay) {
    startSeries("5", "30");
    answerOneRead(seconds(5));
    fireNextRead();
    // Answered by hand and not through answerOneRead(), so that the stop falls in the middle of
    // the read.
    reply("YIer00\r");
    controller->stopSeries();   // during the second read: it is finished
    reply("MNer00\r");
    reply(aReadOut());
    EXPECT_EQ(reads.size(), 2u);
    EXPECT_FALSE(fireNextRead());
    EXPECT_TRUE(windows.MeasureButton.isEnabled());

    // Between two reads the series ends at once.
    startSeries("5", "30");
    answerOneRead(seconds(5));
    controller->stopSeries();
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
    // If the timer of the next read is still armed, firing it must send nothing. The total stays
    // at 3: two reads from the first series and one from this.
    fireNextRead();
    EXPECT_TRUE(sent().empty()) << "the next read does not start";
    EXPECT_EQ(reads.size(), 3u);
}

TEST_F(Series, AFaultEndsTheSeriesNamingItsReadAndKeepsTheReadsBefore) {
    startSeries("3", "0");
    answerOneRead(seconds(5));
    fireNextRead();
    // Takes away the command that opened the second read, so that the check after the fault sees
    // just the reaction to it.
    sent();
    reply("YIer94\r");
    ASSERT_EQ(services.alerts.shown.size(), 1u);
    EXPECT_EQ(services.alerts.shown[0].message, "Error 94");
    EXPECT_NE(services.alerts.shown[0].informative.find("read 2 of 3"), std::string::npos);
    EXPECT_EQ(sent(), Commands{"PI"});
    reply("PIer00\r");
    EXPECT_FALSE(fireNextRead());
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
}

// The first read of a series brings the results window to the front; the
// later ones show there without taking the keyboard from where the operator
// has put it.
TEST_F(Series, OnlyTheFirstReadOfASeriesTakesTheFocus) {
    // Hidden first, so that becoming visible can only be the work of the first read.
    windows.measurement.setVisible(false);
    startSeries("3", "0");
    answerOneRead(seconds(1));
    EXPECT_TRUE(windows.measurement.isVisible());
    EXPECT_EQ(windows.measurement.showsWithoutFocus, 0);
    // Cleared after the first read, which may take the focus; the loop below then covers the later
    // reads alone.
    windows.log.clear();
    for (int k = 2; k <= 3; ++k) {
        fireNextRead();
        answerOneRead(seconds(1));
    }
    EXPECT_EQ(windows.measurement.showsWithoutFocus, 2);
    for (const std::string& call : windows.log) EXPECT_NE(call, "measurement.setVisible(true)");
    // A single read afterwards comes to the front again.
    startSeries("1", "0");
    answerOneRead(seconds(1));
    // Still 2, so the single read did not use the way of showing that spares the focus.
    EXPECT_EQ(windows.measurement.showsWithoutFocus, 2);
}

// Each opening of the set-up window offers one read; the interval of the
// last series is kept.
TEST_F(Series, TheSetUpWindowOpensWithOneReadAndTheLastInterval) {
    startSeries("2", "30");
    answerOneRead(seconds(1));
    fireNextRead();
    answerOneRead(seconds(1));
    ASSERT_EQ(reads.size(), 2u);
    controller->Measure();
    EXPECT_EQ(windows.repeatCount.text(), "1");
    EXPECT_EQ(windows.repeatInterval.text(), "30");
    // Cancelled and opened again with a count typed: one read again.
    windows.repeatCount.setText("7");
    controller->cancelButton();
    controller->Measure();
    EXPECT_EQ(windows.repeatCount.text(), "1");
}

// Save and Export propose the same dated name for the shown read.
TEST_F(Series, SaveAndExportProposeTheReadsDatedName) {
    startSeries("1", "0");
    answerOneRead(seconds(1));
    ASSERT_EQ(reads.size(), 1u);
    controller->saveData();
    controller->exportData();
    ASSERT_EQ(services.panels.begun.size(), 2u);
    const std::string saved = services.panels.begun[0].proposedName;
    const std::string exported = services.panels.begun[1].proposedName;
    // The prefix stops before the last digit of the day, so a date moved on by the time zone still
    // matches.
    EXPECT_EQ(saved.rfind("Measurement 2025-12-1", 0), 0u) << saved;
    EXPECT_EQ(saved, exported + ".txt");
}

TEST(RepeatFields, RangesAndSchedule) {
    // The count runs from 1 to 1000 and the interval from 0 to 86400 seconds. Empty fields are
    // accepted; fractions and other text are refused.
    const struct { const char* count; const char* interval; bool ok; } cases[] = {
        {"1", "0", true}, {"1000", "86400", true}, {"", "", true}, {"0", "0", false},
        {"1001", "0", false}, {"3", "-1", false}, {"3", "x", false}, {"2.5", "0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(actions::readRepeat(c.count, c.interval, false).has_value(), c.ok) << c.count << " " << c.interval;
    const auto t0 = std::chrono::system_clock::from_time_t(1000);
    // With 2 the read is due at t0 + 20 s, so at t0 + 15 s there are 5 s to wait. With 1 it was
    // due at t0 + 10 s and is 5 s late.
    EXPECT_EQ(actions::nextRead(t0, 2, seconds(10), t0 + seconds(15)).delay, milliseconds(5000));
    EXPECT_EQ(actions::nextRead(t0, 1, seconds(10), t0 + seconds(15)).lateness, milliseconds(5000));
}

}  // namespace
