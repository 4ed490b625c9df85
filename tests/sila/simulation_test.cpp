// Simulation mode: a rehearsal on the program's own simulated reader, then
// back to the real one (here: the test's simulated reader).
#include "sila/sila_fixture.h"

using namespace sila_test;

namespace {
bool simulationMode(sc::SimulationController::Stub& s) {
    sc::Get_SimulationMode_Responses r;
    auto c = context();
    EXPECT_TRUE(s.Get_SimulationMode(c.get(), {}, &r).ok());
    return r.simulationmode().value();
}
}  // namespace

TEST_F(SilaTest, SimulationModeReadsFromTheProgramsOwnReaderAndRealModeComesBack) {
    startReader();
    startServer();
    EXPECT_FALSE(simulationMode(*clients().simulation));
    // The number of commands so far is also the index of the next one: with 5 received,
    // received[5] is the first to arrive after this point.
    const size_t before = sim().received().size();
    {
        sc::StartSimulationMode_Responses r;
        auto c = context();
        ASSERT_TRUE(clients().simulation->StartSimulationMode(c.get(), {}, &r).ok());
    }
    EXPECT_TRUE(simulationMode(*clients().simulation));
    // The switch puts another reader behind the server, so the read waits until that one is idle.
    ASSERT_TRUE(waitForState(*clients().reader, "Idle"));
    const std::string uuid = startRead(readParameters(450));
    // Following the read to its end comes before the count is compared; otherwise a command still
    // to come could be missed.
    EXPECT_EQ(followToEnd(*clients().reader, uuid, "ReadPlate").commandstatus(), fw::ExecutionInfo::finishedSuccessfully);
    // Nothing of the rehearsal reached the real reader.
    EXPECT_EQ(sim().received().size(), before);

    {
        sc::StartRealMode_Responses r;
        auto c = context();
        ASSERT_TRUE(clients().simulation->StartRealMode(c.get(), {}, &r).ok());
    }
    EXPECT_FALSE(simulationMode(*clients().simulation));
    ASSERT_TRUE(waitForState(*clients().reader, "Idle"));
    const std::string real = startRead(readParameters(450));
    EXPECT_EQ(followToEnd(*clients().reader, real, "ReadPlate").commandstatus(), fw::ExecutionInfo::finishedSuccessfully);
    // Waits for the read's last command before the record is copied, since the checks below look
    // at both ends of it.
    ASSERT_TRUE(sim().waitForCommand("OD", 10s, 2));
    const auto received = sim().received();
    // Must be strictly greater, and an ASSERT, because received[before] would otherwise be read
    // past the end.
    ASSERT_GT(received.size(), before);
    EXPECT_EQ(received[before], "RS") << "the real reader is searched for again";
    EXPECT_EQ(received.back(), "OD");
}

TEST_F(SilaTest, TheModeDoesNotChangeWhileACommandRuns) {
    // The delay stretches the measurement, so the read is still going on when the mode change is
    // asked for.
    startReader({"--measure-delay", "1"});
    startServer();
    startRead(readParameters(450));
    // startRead() returns with the confirmation, which says nothing about progress. Only a command
    // arriving at the reader shows that the read is under way.
    ASSERT_TRUE(sim().waitForCommand("YI", 30s));
    sc::StartSimulationMode_Responses r;
    auto c = context();
    const Error e = errorOf(clients().simulation->StartSimulationMode(c.get(), {}, &r));
    EXPECT_EQ(e.identifier, "org.silastandard/core/SimulationController/v1/DefinedExecutionError/StartSimulationModeFailed");
    // The refusal must also leave the mode as it was, not just report an error.
    EXPECT_FALSE(simulationMode(*clients().simulation));
}
