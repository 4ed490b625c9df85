// The fault tour, the reader's part: fault codes on the steps of a
// measurement, a late probe answer, replies in odd pieces and read-outs that
// arrive broken. Each case ends with the program usable and no result lost.
#include "e2e/fault_tour_fixture.h"

namespace fault_tour {
namespace {

const std::vector<std::string> kRecovery{"PI", "RLsf1", "RLsf2", "RLsf3", "RLsf4", "RLsf5", "RLsf6"};

// --- a fault code on one step of a measurement --------------------------------

struct ReaderFaultRow {
    const char* name;
    QString fault;            // --fault switch
    Choice run;
    std::string command;      // the command the reader refuses
    std::string status;       // the status line while the alert is open
    std::string message, informative;
};

void PrintTo(const ReaderFaultRow& row, std::ostream* out) { *out << row.name; }

class ReaderFault : public FaultTour, public ::testing::WithParamInterface<ReaderFaultRow> {};

TEST_P(ReaderFault, AlertThenRecalibrationAndThePreviousResultStays) {
    const ReaderFaultRow& row = GetParam();
    e2e::Simulator& reader = startReader({"--fault", row.fault});
    startProgram({&reader});
    ASSERT_NO_FATAL_FAILURE(waitForFilters());
    const std::string previous = path("previous.txt");
    writeFile(previous, sampleResult().text);
    ASSERT_NO_FATAL_FAILURE(load(previous));

    ASSERT_NO_FATAL_FAILURE(measure(row.run));
    ASSERT_TRUE(program().waitFor("alert", [](const std::string& a) { return a != "none"; }, patience(30s)));
    EXPECT_EQ(text("InitInfo"), row.status);
    EXPECT_EQ(program().request("state MeasureButton"), "enabled=0 visible=1 checked=0");
    ASSERT_NO_FATAL_FAILURE(expectAlert(row.message, row.informative));

    // "PI", the filter check, and the idle buttons back.
    ASSERT_TRUE(reader.waitForCommand("RLsf6", patience(20s), 2)) << wireLog(reader);
    ASSERT_NO_FATAL_FAILURE(waitUntilIdle());
    EXPECT_EQ(commandsAfter(reader, row.command), kRecovery);
    expectNoAlert();
    expectShown(sampleResult());
    EXPECT_EQ(program().request("title A1"), "previous.txt");

    // The next measurement works.
    ASSERT_NO_FATAL_FAILURE(measureAndCheck(Choice{}));
}

// The alert shows the carriage returns inside the texts as line breaks.
INSTANTIATE_TEST_SUITE_P(
    FaultTour, ReaderFault,
    ::testing::Values(
        ReaderFaultRow{"Er75WhileShaking", "SP=er75,once", {"405", "---", "medium", "5"}, "SPcy005in2",
                       "...shaking 5 seconds...", "Error 75", "Shaking aborted"},
        ReaderFaultRow{"Er94AtPlateInit", "YI=er94,once", {"450", "---", "---", ""}, "YI", "...init Plate...",
                       "Error 94", "Init failed.\nTransport blocked?\nRecalibrating..."},
        ReaderFaultRow{"Er42WhileMeasuring", "MD=er42,once", {"405", "620", "---", ""}, "MDaf405bf620",
                       "...measuring...", "Error 42", "Motor position lost.\nRecalibrating..."},
        // An unknown code: the whole reply, carriage return included, is the message.
        ReaderFaultRow{"Er03AtReadOut", "RN=er03,once", {"492", "---", "---", ""}, "RN", "...measuring...",
                       "RNer03\n", "Reader is recalibrating.."}),
    [](const auto& info) { return std::string(info.param.name); });

// --- a probe answer after the reader was adopted --------------------------------

TEST_F(FaultTour, ProbeAnswerAfterAdoptionChangesNothing) {
    // Every "OD" is answered "ODer18": once after the plate status at the
    // start of each run, once after each read-out.
    e2e::Simulator& reader = startReader({"--fault", "OD=er18"});
    startProgram({&reader});
    ASSERT_NO_FATAL_FAILURE(waitForFilters());

    ASSERT_NO_FATAL_FAILURE(measureAndCheck(Choice{"450", "---", "---", ""}));
    ASSERT_NO_FATAL_FAILURE(measureAndCheck(Choice{"405", "620", "---", ""}));
    ASSERT_TRUE(reader.waitForCommand("OD", patience(10s), 4));
    expectNoAlert();
    const auto all = reader.received();
    EXPECT_EQ(std::count(all.begin(), all.end(), "PI"), 0) << wireLog(reader);
    EXPECT_EQ(std::count(all.begin(), all.end(), "RLsf1"), 1) << wireLog(reader);
    EXPECT_TRUE(wireLog(reader).find("ODer18") != std::string::npos);
}

// --- replies in pieces of any size ----------------------------------------------

class ReplyPieces : public FaultTour, public ::testing::WithParamInterface<int> {};

TEST_P(ReplyPieces, SameGridWhateverThePieces) {
    e2e::Simulator& reader = startReader({"--chunk", QString::number(GetParam())});
    startProgram({&reader});
    ASSERT_NO_FATAL_FAILURE(waitForFilters());
    EXPECT_EQ(text("WL1button"), "405nm");
    EXPECT_EQ(text("WL6button"), "-");
    // The dual-filter read-out is 1268 bytes: more than one read even at 1024.
    ASSERT_NO_FATAL_FAILURE(measureAndCheck(Choice{"492", "620", "---", ""}));
    expectNoAlert();
}

INSTANTIATE_TEST_SUITE_P(FaultTour, ReplyPieces, ::testing::Values(1, 7, 62, 1024),
                         [](const auto& info) { return "Of" + std::to_string(info.param) + "Bytes"; });

// --- read-outs that arrive broken ----------------------------------------------

struct BrokenReadoutRow {
    const char* name;
    QStringList switches;
    Choice run;
    std::string readCommand;
};

void PrintTo(const BrokenReadoutRow& row, std::ostream* out) { *out << row.name; }

class BrokenReadout : public FaultTour, public ::testing::WithParamInterface<BrokenReadoutRow> {};

TEST_P(BrokenReadout, IncompleteReadoutAlertAndThePreviousResultStays) {
    const BrokenReadoutRow& row = GetParam();
    e2e::Simulator& reader = startReader(row.switches);
    startProgram({&reader});
    ASSERT_NO_FATAL_FAILURE(waitForFilters());
    const std::string previous = path("previous.txt");
    writeFile(previous, sampleResult().text);
    ASSERT_NO_FATAL_FAILURE(load(previous));

    ASSERT_NO_FATAL_FAILURE(measure(row.run));
    ASSERT_NO_FATAL_FAILURE(
        expectAlert("Incomplete read-out", "The reader's data could not be read. Please measure again."));
    ASSERT_NO_FATAL_FAILURE(waitUntilIdle());
    ASSERT_TRUE(reader.waitForCommand("OD", patience(10s), 2));
    EXPECT_EQ(commandsAfter(reader, row.readCommand), std::vector<std::string>{"OD"}) << wireLog(reader);
    expectShown(sampleResult());

    ASSERT_NO_FATAL_FAILURE(measureAndCheck(row.run));
    expectNoAlert();
}

INSTANTIATE_TEST_SUITE_P(
    FaultTour, BrokenReadout,
    ::testing::Values(
        BrokenReadoutRow{"TruncatedDual", {"--corrupt", "RD=truncate,once"}, {"405", "620", "---", ""}, "RD"},
        BrokenReadoutRow{"GarbledSingle", {"--corrupt", "RN=garble,once"}, {"450", "---", "---", ""}, "RN"},
        // Pieces far apart, so the invalid one is a read of its own.
        BrokenReadoutRow{"InvalidUtf8InSingle", {"--corrupt", "RN=badutf8,once", "--gap-ms", "20"},
                      {"405", "---", "---", ""}, "RN"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fault_tour
