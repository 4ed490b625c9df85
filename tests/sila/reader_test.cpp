// AbsorbanceReader end to end: the simulated reader on a pty, the server,
// a gRPC client over TLS. The dialogue on the wire is the window's.
#include "sila/sila_fixture.h"

#include "e2e/fault_tour_fixture.h"

using namespace sila_test;

namespace {

// What the server sends when it takes the reader, before a client asks for anything. A change to
// that start-up dialogue has to be repeated here, since the full transcripts below begin with it.
const std::vector<std::string> kStartUp{"RS", "RS", "RLsf1", "RLsf2", "RLsf3", "RLsf4", "RLsf5", "RLsf6"};

// Puts the start-up commands before the given ones: withStartUp({"CD"}) gives the eight above and
// then CD.
std::vector<std::string> withStartUp(std::vector<std::string> tail) {
    std::vector<std::string> all = kStartUp;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

// Hands back the response and, through the pointer, the status. If the call fails the response
// holds nothing useful, so callers look at the status first or use it alone.
ar::ReadPlate_Responses resultOf(ar::AbsorbanceReader::Stub& reader, const std::string& uuid, grpc::Status* status) {
    fw::CommandExecutionUUID id;
    id.set_value(uuid);
    ar::ReadPlate_Responses r;
    auto c = context();
    *status = reader.ReadPlate_Result(c.get(), id, &r);
    return r;
}

}  // namespace

TEST_F(SilaTest, ReadPlateReturnsTheWellsAndArchivesTheReadAsTheWindowDoes) {
    startReader();
    startServer();
    const std::string uuid = startRead(readParameters(450));
    std::vector<fw::ExecutionInfo> infos;
    const fw::ExecutionInfo last = followToEnd(*clients().reader, uuid, "ReadPlate", &infos);
    EXPECT_EQ(last.commandstatus(), fw::ExecutionInfo::finishedSuccessfully);
    // Progress only grows; the remaining time is told while it runs.
    double progress = 0;
    bool told = false;
    for (const auto& info : infos) {
        // Equal values are allowed, since several messages may report the same progress; a step
        // back is not.
        EXPECT_GE(info.progressinfo().value(), progress);
        progress = info.progressinfo().value();
        // Seconds and nanos are added so that a remaining time below one second still counts. One
        // running message with time left is enough.
        told = told || (info.commandstatus() == fw::ExecutionInfo::running &&
                        info.estimatedremainingtime().seconds() + info.estimatedremainingtime().nanos() > 0);
    }
    EXPECT_TRUE(told);
    // Compared exactly: the last message must say 1.0 and not something close to it.
    EXPECT_EQ(progress, 1.0);

    grpc::Status status;
    const ar::ReadPlate_Responses r = resultOf(*clients().reader, uuid, &status);
    ASSERT_TRUE(status.ok()) << errorOf(status).message;
    ASSERT_EQ(r.wells_size(), 96);
    ASSERT_EQ(r.values_size(), 96);
    EXPECT_EQ(r.wells(0).value(), "A1");
    // The wells go row by row with 12 to a row, so index 12 opens row B and index 95 = 7 * 12 + 11
    // is the last well of row H.
    EXPECT_EQ(r.wells(12).value(), "B1");
    EXPECT_EQ(r.wells(95).value(), "H12");
    // The expected values come from the plate file in the scratch folder, not from the server, so
    // they check the whole way from the wire to the response.
    const auto grid = fault_tour::singleGrid(fault_tour::readPlate(scratch_.path("plate.txt")));
    for (int i = 0; i < 96; ++i) EXPECT_DOUBLE_EQ(r.values(i).value(), std::stod(grid[i])) << r.wells(i).value();
    // The result comes as the last command goes out.
    ASSERT_TRUE(sim().waitForCommand("OD", 10s, 2));
    // OD occurs twice, once before the measurement and once after it, which is why the wait above
    // asks for the second. Without a reference filter the read uses MN and RN.
    EXPECT_EQ(sim().received(), withStartUp({"LN", "RI", "OD", "YI", "MNaf450", "RN", "OD"}));
    const auto reads = archivedReads(dataHome());
    ASSERT_EQ(reads.size(), 1u);
    // The response and the archive must name the read by the same id, so that a client can find it
    // again.
    EXPECT_EQ(reads[0].first, r.readid().value());
}

TEST_F(SilaTest, DualReadWithShakingAndTheFilters) {
    startReader();
    startServer();
    ar::Get_AvailableFilters_Responses filters;
    {
        auto c = context();
        ASSERT_TRUE(clients().reader->Get_AvailableFilters(c.get(), {}, &filters).ok());
    }
    std::vector<long> nm;
    for (const auto& f : filters.availablefilters()) nm.push_back(static_cast<long>(f.value()));
    // Six values for the six RLsf queries of the start-up. The last two positions give 0 and stay
    // in the list, so an index still matches its position.
    EXPECT_EQ(nm, (std::vector<long>{405, 450, 492, 620, 0, 0}));

    // A reference filter turns the read into a dual one: 405 and 620 end up in MDaf405bf620, and
    // the read-out is RD instead of RN. The shaking adds the SP command before YI.
    const std::string uuid = startRead(readParameters(405, 620, "medium", 2));
    EXPECT_EQ(followToEnd(*clients().reader, uuid, "ReadPlate").commandstatus(), fw::ExecutionInfo::finishedSuccessfully);
    grpc::Status status;
    const ar::ReadPlate_Responses r = resultOf(*clients().reader, uuid, &status);
    ASSERT_TRUE(status.ok());
    const auto grid = fault_tour::dualGrid(fault_tour::readPlate(scratch_.path("plate.txt")));
    for (int i = 0; i < 96; ++i) EXPECT_DOUBLE_EQ(r.values(i).value(), std::stod(grid[i]));
    ASSERT_TRUE(sim().waitForCommand("OD", 10s, 2));
    EXPECT_EQ(sim().received(), withStartUp({"LN", "RI", "OD", "SPcy002in2", "YI", "MDaf405bf620", "RD", "OD"}));
}

// The four values in the middle go to readParameters as they are; parameter is the name the
// validation error must carry, and name becomes the name of the test.
struct Refusal {
    const char* name;
    int filter, reference;
    const char* mode;
    int seconds;
    const char* parameter;
};

std::ostream& operator<<(std::ostream& out, const Refusal& r) { return out << r.name; }

// SilaTest brings the reader and the server, WithParamInterface adds the parameter. TestWithParam
// would bring in a second test base class.
class Validation : public SilaTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Validation, NamesTheParameterAndSendsNothing) {
    startReader();
    startServer();
    // Taken after the start-up, so the comparison at the end covers just what this test caused.
    const auto before = sim().received();
    const Refusal& r = GetParam();
    fw::CommandConfirmation confirmation;
    auto c = context();
    const Error e = errorOf(clients().reader->ReadPlate(c.get(), readParameters(r.filter, r.reference, r.mode, r.seconds),
                                                        &confirmation));
    EXPECT_EQ(e.kind, "validation");
    // A validation error names the bare parameter, not a full identifier as a defined error does.
    EXPECT_EQ(e.identifier, r.parameter);
    // A plate move afterwards goes out at once: nothing was sent or queued before it.
    ar::MovePlateIn_Responses moved;
    auto c2 = context();
    ASSERT_TRUE(clients().reader->MovePlateIn(c2.get(), {}, &moved).ok());
    auto after = before;
    // The plate move accounts for one CD. If the refused read had sent or queued a command, the
    // list would be longer or in another order.
    after.push_back("CD");
    EXPECT_EQ(sim().received(), after);
}

// Each row breaks one rule. A filter of 0 is refused even though the reader reports 0 for two
// positions, while a reference of 0 is the usual way to ask for no reference. Mode and time must
// agree: shaking needs a time above 0, and without shaking the time must be 0.
INSTANTIATE_TEST_SUITE_P(
    Refused, Validation,
    ::testing::Values(Refusal{"UnknownFilter", 999, 0, "none", 0, "MeasurementFilter"},
                      Refusal{"NoFilter", 0, 0, "none", 0, "MeasurementFilter"},
                      Refusal{"UnknownReference", 450, 451, "none", 0, "ReferenceFilter"},
                      Refusal{"UnknownMode", 450, 0, "gentle", 5, "ShakingMode"},
                      Refusal{"ShakingWithoutTime", 450, 0, "low", 0, "ShakingSeconds"},
                      Refusal{"ShakingTooLong", 450, 0, "high", 1000, "ShakingSeconds"},
                      Refusal{"TimeWithoutShaking", 450, 0, "none", 5, "ShakingSeconds"}),
    [](const auto& info) { return std::string(info.param.name); });

// simSwitch and simValue go to the simulated reader's command line. recalibrates tells whether PI
// is expected on the wire after the error.
struct Fault {
    const char* name;
    const char* simSwitch;
    const char* simValue;
    const char* error;   // the defined error's identifier
    bool recalibrates;
};

std::ostream& operator<<(std::ostream& out, const Fault& f) { return out << f.name; }

class DefinedErrors : public SilaTest, public ::testing::WithParamInterface<Fault> {};

// Provokes one fault, checks the error it is turned into, then starts a second read at once to
// show that the server brings the reader back by itself.
TEST_P(DefinedErrors, EndTheReadAndTheNextWaitsForTheReaderToRecover) {
    const Fault& f = GetParam();
    startReader({f.simSwitch, f.simValue});
    startServer();
    // Shaking is asked for in all rows so that an SP command is sent; without it the
    // ShakingAborted row would never meet its fault.
    const std::string uuid = startRead(readParameters(450, 0, "low", 1));
    EXPECT_EQ(followToEnd(*clients().reader, uuid, "ReadPlate").commandstatus(), fw::ExecutionInfo::finishedWithError);
    grpc::Status status;
    // The response is dropped on purpose: the error travels in the status.
    resultOf(*clients().reader, uuid, &status);
    const Error e = errorOf(status);
    EXPECT_EQ(e.kind, "defined");
    EXPECT_EQ(e.identifier, std::string("org.platereader/instruments/AbsorbanceReader/v1/DefinedExecutionError/") + f.error);
    // The next read is taken once the reader is back in a known state.
    const std::string again = startRead(readParameters(450));
    EXPECT_EQ(followToEnd(*clients().reader, again, "ReadPlate").commandstatus(), fw::ExecutionInfo::finishedSuccessfully);
    const auto received = sim().received();
    const auto pi = std::find(received.begin(), received.end(), "PI");
    // Works in both directions: PI has to appear where a recalibration is due and must be missing
    // where it is not.
    EXPECT_EQ(pi != received.end(), f.recalibrates);
    if (f.recalibrates) {
        // Recalibration and the filter check come before the next read's first command.
        const auto ln = std::find(pi, received.end(), "LN");
        // Counts between PI and the next LN, so the start-up's own RLsf6 is left out. RLsf6 is the
        // last of the six queries, and finding it once there shows that the filter check was
        // finished before the new read.
        EXPECT_EQ(std::count(pi, ln, std::string("RLsf6")), 1);
    }
}

// The suffix "once" limits a fault to its first match, so the second read can succeed. MN=er13 has
// no defined error of its own and comes out as the general ReaderFault. A truncated read-out is
// damaged data and not an error reply, and no recalibration is expected for it.
INSTANTIATE_TEST_SUITE_P(
    Reader, DefinedErrors,
    ::testing::Values(Fault{"MotorPositionLost", "--fault", "YI=er42,once", "MotorPositionLost", true},
                      Fault{"ShakingAborted", "--fault", "SP=er75,once", "ShakingAborted", true},
                      Fault{"InitFailed", "--fault", "YI=er94,once", "InitFailed", true},
                      Fault{"OtherReaderFault", "--fault", "MN=er13,once", "ReaderFault", true},
                      Fault{"IncompleteReadOut", "--corrupt", "RN=truncate,once", "IncompleteReadOut", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SilaTest, AReaderThatStopsAnsweringEndsTheReadAndTheNextGoesOn) {
    // The read-out never comes: the step's deadline (its time plus the margin) ends the read.
    startReader({"--corrupt", "RN=drop,once"});
    startServer();
    const std::string uuid = startRead(readParameters(450));
    // The simulator swallows the reply to RN, so nothing arrives that could end the read; it still
    // has to finish with an error instead of staying open.
    EXPECT_EQ(followToEnd(*clients().reader, uuid, "ReadPlate").commandstatus(), fw::ExecutionInfo::finishedWithError);
    grpc::Status status;
    resultOf(*clients().reader, uuid, &status);
    EXPECT_EQ(errorOf(status).identifier,
              "org.platereader/instruments/AbsorbanceReader/v1/DefinedExecutionError/ReaderNotAnswering");
    const std::string again = startRead(readParameters(450));
    // Just one reply was dropped, so the second read shows that the server does not stay stuck
    // after the silence.
    EXPECT_EQ(followToEnd(*clients().reader, again, "ReadPlate").commandstatus(), fw::ExecutionInfo::finishedSuccessfully);
}

TEST_F(SilaTest, AReaderFaultCarriesTheReadersText) {
    startReader({"--fault", "MN=er13,once"});
    startServer();
    const std::string uuid = startRead(readParameters(450));
    followToEnd(*clients().reader, uuid, "ReadPlate");
    grpc::Status status;
    resultOf(*clients().reader, uuid, &status);
    // The reader's own reply must be part of the message, since ReaderFault by itself does not
    // tell which fault it was.
    EXPECT_NE(errorOf(status).message.find("MNer13"), std::string::npos) << errorOf(status).message;
}

TEST_F(SilaTest, AFailedReadOutIsArchivedAsFailed) {
    startReader({"--corrupt", "RN=truncate,once"});
    startServer();
    followToEnd(*clients().reader, startRead(readParameters(450)), "ReadPlate");
    const auto reads = archivedReads(dataHome());
    // Unlike a read cancelled before its measurement, one that fails at the read-out leaves an
    // entry, and that entry is marked as failed.
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_TRUE(reads[0].second);
}

TEST_F(SilaTest, PlateMovesAndCalibration) {
    startReader();
    startServer();
    {
        ar::MovePlateOut_Responses r;
        auto c = context();
        ASSERT_TRUE(clients().reader->MovePlateOut(c.get(), {}, &r).ok());
    }
    {
        ar::MovePlateIn_Responses r;
        auto c = context();
        ASSERT_TRUE(clients().reader->MovePlateIn(c.get(), {}, &r).ok());
    }
    fw::CommandConfirmation confirmation;
    {
        auto c = context();
        ASSERT_TRUE(clients().reader->Calibrate(c.get(), {}, &confirmation).ok());
    }
    // Calibrate is observable, so its end has to be awaited through the UUID before the wire is
    // compared. The two plate moves are complete when their calls return.
    const fw::ExecutionInfo last = followToEnd(*clients().reader, confirmation.commandexecutionuuid().value(), "Calibrate");
    EXPECT_EQ(last.commandstatus(), fw::ExecutionInfo::finishedSuccessfully);
    // RI and OD come from the move out, CD from the move in, and PI with the six RLsf queries from
    // the calibration.
    EXPECT_EQ(sim().received(), withStartUp({"RI", "OD", "CD", "PI", "RLsf1", "RLsf2", "RLsf3", "RLsf4", "RLsf5",
                                             "RLsf6"}));
}

TEST_F(SilaTest, ReadSeriesGivesEachReadAsItComesThenTheSeries) {
    startReader();
    startServer();
    const ar::ReadSeries_Parameters p = seriesParameters(450, 2);
    fw::CommandConfirmation confirmation;
    {
        auto c = context();
        ASSERT_TRUE(clients().reader->ReadSeries(c.get(), p, &confirmation).ok());
    }
    const fw::CommandExecutionUUID id = confirmation.commandexecutionuuid();
    auto c = context(120s);
    auto pieces = clients().reader->ReadSeries_Intermediate(c.get(), id);
    std::vector<ar::ReadSeries_IntermediateResponses> reads;
    ar::ReadSeries_IntermediateResponses piece;
    while (pieces->Read(&piece)) reads.push_back(piece);
    // The stream ends by itself after the last read, so no cancel is needed and the status must be
    // OK.
    EXPECT_TRUE(pieces->Finish().ok());
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].cycle().value(), 1);
    EXPECT_EQ(reads[1].cycle().value(), 2);
    // Strictly less: the second read must carry its own time, not the time of the first or of the
    // series' start.
    EXPECT_LT(reads[0].elapsedseconds().value(), reads[1].elapsedseconds().value());
    EXPECT_EQ(reads[1].values_size(), 96);
    EXPECT_EQ(followToEnd(*clients().reader, id.value(), "ReadSeries").commandstatus(),
              fw::ExecutionInfo::finishedSuccessfully);
    ar::ReadSeries_Responses result;
    auto rc = context();
    ASSERT_TRUE(clients().reader->ReadSeries_Result(rc.get(), id, &result).ok());
    ASSERT_EQ(result.readids_size(), 2);
    // The ids must agree in number and order across the pieces, the result and the archive, so
    // that a client can match a piece to its archived read.
    EXPECT_EQ(result.readids(0).value(), reads[0].readid().value());
    EXPECT_EQ(result.readids(1).value(), reads[1].readid().value());
    const auto archived = archivedReads(dataHome());
    ASSERT_EQ(archived.size(), 2u);
    EXPECT_EQ(archived[1].first, reads[1].readid().value());
    // Each read is the whole dialogue of one.
    ASSERT_TRUE(sim().waitForCommand("OD", 10s, 3));
    // LN, RI and OD are sent once for the series, while YI, MN, RN and OD are repeated per read.
    // That makes 1 + 2 = 3 times OD, the number the wait above asks for.
    EXPECT_EQ(sim().received(), withStartUp({"LN", "RI", "OD", "YI", "MNaf450", "RN", "OD", "YI", "MNaf450", "RN",
                                             "OD"}));
}

TEST_F(SilaTest, AResultAskedForTooEarlyOrWithAnUnknownUuidIsAFrameworkError) {
    // The delay keeps the measurement going, so the result is asked for while the execution is
    // still running.
    startReader({"--measure-delay", "1"});
    startServer();
    const std::string uuid = startRead(readParameters(450));
    grpc::Status status;
    resultOf(*clients().reader, uuid, &status);
    EXPECT_EQ(errorOf(status).kind, "framework");
    EXPECT_EQ(errorOf(status).identifier, "COMMAND_EXECUTION_NOT_FINISHED");
    // Well formed but belonging to no execution, so the error concerns the lookup and not the
    // format.
    resultOf(*clients().reader, "00000000-0000-0000-0000-000000000000", &status);
    EXPECT_EQ(errorOf(status).identifier, "INVALID_COMMAND_EXECUTION_UUID");
    // Lets the read come to its end, so that the test does not finish in the middle of it.
    followToEnd(*clients().reader, uuid, "ReadPlate");
}
