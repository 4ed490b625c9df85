/*
 * Checks the plan made when a run is started: a list of effects computed from the set-up fields,
 * with nothing carried out. Most tests fold that list into one record and compare the final
 * values, and a separate test looks at the order, which the folding loses. A run is either
 * accepted, with a command, a status and a hidden window, or refused with an alert; entries are
 * stored in both cases.
 */
#include <gtest/gtest.h>

#include "actions/run_start.h"
#include "core/settings_store.h"

using namespace actions;
using Kind = Effect::Kind;

namespace {
// Folds the effects by kind. A second effect of the same kind would overwrite the first, apart
// from stored values, which are kept by key.
struct Outcome {
    std::string command;   // "" when nothing is sent
    std::string status;    // "" when unchanged
    bool hidden = false;
    std::string alert;     // message of the alert, if any
    // Empty for a mistake in typing, set when the alert is about the reader, as with a missing
    // filter.
    std::optional<protocol::Fault> fault;   // the fault it tells of
    std::map<std::string, std::string> stored;
};

Outcome run(const DoitInputs& in) {
    Outcome out;
    for (const Effect& e : planDoit(in)) {
        switch (e.kind) {
        case Kind::Send: out.command = e.text; break;
        case Kind::SetStatus: out.status = e.text; break;
        case Kind::HideSetupWindow: out.hidden = true; break;
        case Kind::ShowAlert:
            out.alert = e.alert.message;
            out.fault = e.fault;
            break;
        case Kind::Store: out.stored[e.key] = e.text; break;
        }
    }
    return out;
}
}  // namespace

TEST(Doit, RefusedShakingTimes) {
    // Accepted times run from 1 to 999, which fits the three digits in the command. Blanks on
    // either side, a bare sign and "-0" are refused as well.
    for (const char* time : {"", "abc", "12a", " 5", "0", "-3", "1000", "+", "5 ", "-0"}) {
        const Outcome o = run({"low", time, "405", "---"});
        EXPECT_EQ(o.alert, "Shaking time error") << '"' << time << '"';
        EXPECT_EQ(o.fault, std::nullopt);   // the operator's typing, no fault of the reader's
        EXPECT_EQ(o.command, "");
        EXPECT_FALSE(o.hidden);
        EXPECT_EQ(o.status, "");
        // A refused time is stored exactly as typed. at() throws for a missing key, so a forgotten
        // store fails the test.
        EXPECT_EQ(o.stored.at(core::kStoredShakeTime), time);
        EXPECT_EQ(o.stored.at(core::kStoredMeasureWL), "405");
        EXPECT_EQ(o.stored.at(core::kStoredRefWL), "---");
        EXPECT_EQ(o.stored.at(core::kStoredShakeMode), "low");
    }
}

TEST(Doit, AcceptedRuns) {
    // The time is padded to three digits and the mode adds the last one: wide 0, low 1, medium 2,
    // high 3. An unknown mode adds none. The status repeats the typed text, so "+5" is sent as 005
    // but shown as "+5". Without shaking the time is not checked, and "abc" passes.
    const struct { const char* mode; const char* time; const char* command; const char* status; } cases[] = {
        {"low", "1", "SPcy001in1", "...shaking 1 seconds..."},
        {"high", "999", "SPcy999in3", "...shaking 999 seconds..."},
        {"medium", "007", "SPcy007in2", "...shaking 007 seconds..."},
        {"medium", "30", "SPcy030in2", "...shaking 30 seconds..."},
        {"wide", "60", "SPcy060in0", "...shaking 60 seconds..."},
        {"gentle", "60", "SPcy060in", "...shaking 60 seconds..."},
        // The validated value goes out, not the first three characters.
        {"low", "+5", "SPcy005in1", "...shaking +5 seconds..."},
        {"low", "0005", "SPcy005in1", "...shaking 0005 seconds..."},
        {"---", "abc", "YI", "...init Plate..."},
    };
    for (const auto& c : cases) {
        const Outcome o = run({c.mode, c.time, "450", "620"});
        EXPECT_EQ(o.command, c.command) << c.mode << " " << c.time;
        EXPECT_EQ(o.status, c.status);
        EXPECT_TRUE(o.hidden);
        EXPECT_EQ(o.alert, "");
        EXPECT_EQ(o.stored.at(core::kStoredShakeTime), c.time);
        EXPECT_EQ(o.stored.at(core::kStoredShakeMode), c.mode);
        EXPECT_EQ(o.stored.at(core::kStoredRefWL), "620");
    }
}

TEST(Doit, OrderOfStepsOnEachPath) {
    // Keeps just the kinds in sequence, since the order of the steps differs between the two
    // paths: without shaking the command goes first, with shaking the window is hidden and the
    // status set before it.
    auto kinds = [](const DoitInputs& in) {
        std::vector<Kind> k;
        for (const Effect& e : planDoit(in)) k.push_back(e.kind);
        return k;
    };
    EXPECT_EQ(kinds({"---", "", "405", "---"}),
              (std::vector<Kind>{Kind::Send, Kind::SetStatus, Kind::HideSetupWindow, Kind::Store, Kind::Store,
                                 Kind::Store, Kind::Store}));
    EXPECT_EQ(kinds({"low", "5", "405", "---"}),
              (std::vector<Kind>{Kind::HideSetupWindow, Kind::SetStatus, Kind::Send, Kind::Store, Kind::Store,
                                 Kind::Store, Kind::Store}));
    const auto stores = planDoit({"low", "5", "405", "---"});
    // The first three effects are hide, status and send, so the stores start at index 3.
    EXPECT_EQ(stores[3].key, core::kStoredMeasureWL);
    EXPECT_EQ(stores[4].key, core::kStoredRefWL);
    EXPECT_EQ(stores[5].key, core::kStoredShakeMode);
    EXPECT_EQ(stores[6].key, core::kStoredShakeTime);
}

TEST(Doit, NoMeasurementFilterRefuses) {
    for (const char* mode : {"---", "low"}) {
        // An absent filter is refused with and without shaking, although the shaking time of 30 is
        // valid.
        const Outcome o = run({mode, "30", std::nullopt, "---"});
        EXPECT_EQ(o.alert, "No filter");
        EXPECT_EQ(o.fault, protocol::Fault::NoFilter);
        EXPECT_EQ(o.command, "");
        EXPECT_FALSE(o.hidden);
        // There is no wavelength to store, so its key must be absent and not hold an empty text;
        // the other entries are still kept.
        EXPECT_EQ(o.stored.count(core::kStoredMeasureWL), 0u);
        EXPECT_EQ(o.stored.at(core::kStoredShakeTime), "30");
    }
}
