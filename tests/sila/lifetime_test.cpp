// A client that goes away and a server told to stop, in the middle of a read.
#include "sila/sila_fixture.h"

#include <QFile>
#include <QProcessEnvironment>
#include <csignal>

using namespace sila_test;

// The UUID is kept outside the inner block because it is all that the second client needs to find
// the execution again.
TEST_F(SilaTest, AClientThatDisconnectsMidReadStillGetsTheReadArchived) {
    startReader({"--measure-delay", "1"});
    startServer();
    std::string uuid;
    {
        // Has its own connection, which goes away with the block while the read is still under
        // way.
        Clients gone(server().connect());
        fw::CommandConfirmation confirmation;
        auto c = context();
        ASSERT_TRUE(gone.reader->ReadPlate(c.get(), readParameters(450), &confirmation).ok());
        uuid = confirmation.commandexecutionuuid().value();
        // Waits until the reader has received YI, so that the client leaves during the read and
        // not before it has begun.
        ASSERT_TRUE(sim().waitForCommand("YI", 30s));
    }
    // Another client follows the same execution to its end.
    EXPECT_EQ(followToEnd(*clients().reader, uuid, "ReadPlate").commandstatus(), fw::ExecutionInfo::finishedSuccessfully);
    const auto reads = archivedReads(dataHome());
    ASSERT_EQ(reads.size(), 1u);
    // The second member marks a failed read, so this one is archived as a good read.
    EXPECT_FALSE(reads[0].second);
}

TEST_F(SilaTest, SigtermMidReadFinishesTheReadThenExitsZero) {
    startReader({"--measure-delay", "1"});
    startServer();
    startRead(readParameters(450));
    // With the measurement command received but its read-out still to come, the signal falls in
    // the middle of the read.
    ASSERT_TRUE(sim().waitForCommand("MNaf450", 30s));
    ::kill(static_cast<pid_t>(server().process().processId()), SIGTERM);
    EXPECT_EQ(server().waitForExit(60s), 0);
    const auto received = sim().received();
    // Start-up and plate commands come earlier, so the last three are enough to show that the
    // read-out and the final OD still went out after the signal. The iterator arithmetic needs at
    // least three entries.
    const std::vector<std::string> tail(received.end() - 3, received.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"MNaf450", "RN", "OD"}));
    EXPECT_EQ(archivedReads(dataHome()).size(), 1u);
}

TEST_F(SilaTest, ReaderStateFollowsARead) {
    startReader({"--measure-delay", "1"});
    startServer();
    auto c = context(60s);
    auto states = clients().reader->Subscribe_ReaderState(c.get(), {});
    ar::Subscribe_ReaderState_Responses r;
    // The first message tells the current state. Reading it before the read starts also proves
    // that the subscription stands, so Busy can't be missed.
    ASSERT_TRUE(states->Read(&r));
    EXPECT_EQ(r.readerstate().value(), "Idle");
    startRead(readParameters(450));
    std::vector<std::string> seen;
    while (states->Read(&r)) {
        seen.push_back(r.readerstate().value());
        if (seen.back() == "Idle") break;
    }
    // The subscription goes on after Idle, and Finish waits for the stream to end, so it has to be
    // cancelled first. The status is ignored because a cancelled call does not end with OK.
    c->TryCancel();
    states->Finish();
    EXPECT_EQ(seen, (std::vector<std::string>{"Busy", "Idle"}));
}

TEST_F(SilaTest, InsecureOnlyOnTheLoopback) {
    QProcess refused;
    refused.start(PLATEREADER_SILA_PATH, {"--insecure", "--bind", "0.0.0.0"});
    ASSERT_TRUE(refused.waitForFinished(30000));
    EXPECT_EQ(refused.exitCode(), 2);
    EXPECT_NE(refused.readAllStandardError().indexOf("loopback"), -1);
}

TEST_F(SilaTest, TheServerHoldsTheReaderAndTheCommandLineIsToldWho) {
    startReader();
    startServer();
    // The same device through its own name, not the link the server used.
    const QString device = QFile::symLinkTarget(sim().link());
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The command line gets the same two folders that the fixture hands to a server process.
    env.insert("XDG_CONFIG_HOME", configHome());
    env.insert("XDG_DATA_HOME", dataHome());
    cli.setProcessEnvironment(env);
    cli.start(PLATEREADER_CLI_PATH, {"--port", device, "filters"});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 3);
    const std::string err = cli.readAllStandardError().toStdString();
    // Built from the real process id of the running server, so the message has to name the actual
    // holder and not just say that the device is busy.
    const std::string holder = "held by platereader-sila (pid " + std::to_string(server().process().processId()) + ")";
    EXPECT_NE(err.find(holder), std::string::npos) << err;
}

TEST_F(SilaTest, AReaderThatTurnsUpAfterTheStartIsTakenAndServed) {
    // No reader yet: the server starts all the same and says so.
    server_ = std::make_unique<ServerProcess>(configHome(), dataHome(), scratch_.path("reader"));
    ASSERT_TRUE(server().started()) << server().process().readAllStandardError().toStdString();
    clients_ = std::make_unique<Clients>(server().connect());
    ASSERT_TRUE(waitForState(*clients().reader, "NoReader"));
    fw::CommandConfirmation refused;
    auto c = context();
    // The refusal is the status of the call itself; no execution is created that a client would
    // have to follow.
    EXPECT_EQ(errorOf(clients().reader->ReadPlate(c.get(), readParameters(450), &refused)).identifier,
              "org.platereader/instruments/AbsorbanceReader/v1/DefinedExecutionError/NoReader");

    // The server is not restarted here or after the reader vanishes below, so it has to notice by
    // itself that the reader comes and goes.
    startReader();
    ASSERT_TRUE(waitForState(*clients().reader, "Idle"));
    const std::string uuid = startRead(readParameters(450));
    EXPECT_EQ(followToEnd(*clients().reader, uuid, "ReadPlate").commandstatus(), fw::ExecutionInfo::finishedSuccessfully);

    // Pulled: no reader again, until it comes back.
    sim().vanish();
    ASSERT_TRUE(waitForState(*clients().reader, "NoReader"));
    startReader();
    EXPECT_TRUE(waitForState(*clients().reader, "Idle"));
}
