// Two clients and the lock; cancelling a read and a series.
#include "sila/sila_fixture.h"

#include <thread>

using namespace sila_test;

namespace {

// Returns the status instead of checking it, since some callers expect success and others want the
// error inside it.
grpc::Status lockServer(lc::LockController::Stub& lock, const std::string& id, int timeout) {
    lc::LockServer_Parameters p;
    p.mutable_lockidentifier()->set_value(id);
    p.mutable_timeout()->set_value(timeout);
    lc::LockServer_Responses r;
    auto c = context();
    return lock.LockServer(c.get(), p, &r);
}

// A failed call is recorded as a test failure and then reads as false, the default of an empty
// message.
bool isLocked(lc::LockController::Stub& lock) {
    lc::Get_IsLocked_Responses r;
    auto c = context();
    EXPECT_TRUE(lock.Get_IsLocked(c.get(), {}, &r).ok());
    return r.islocked().value();
}

// The same error is expected for a call without an identifier, for one with a wrong identifier and
// for a wrong unlock.
const std::string kLockedOut = "org.silastandard/core/LockController/v1/DefinedExecutionError/InvalidLockIdentifier";

}  // namespace

// Runs through the life of a lock with two connections: taken by one client, refused to the other,
// used by its holder, then released so that the other may move the plate.
TEST_F(SilaTest, WhileOneClientHoldsTheLockTheOtherIsRefusedAndNothingIsSent) {
    startReader();
    startServer();
    Clients other(server().connect());
    ASSERT_TRUE(lockServer(*clients().lock, "robot-run-17", 0).ok());
    EXPECT_TRUE(isLocked(*other.lock));
    {
        lc::Get_FCPAffectedByMetadata_LockIdentifier_Responses affected;
        auto c = context();
        ASSERT_TRUE(other.lock->Get_FCPAffectedByMetadata_LockIdentifier(c.get(), {}, &affected).ok());
        std::vector<std::string> ids;
        for (const auto& a : affected.affectedcalls()) ids.push_back(a.value());
        // The metadata applies to whole features, not to single commands. LockController is absent
        // from the list; its own commands carry the identifier as a parameter.
        EXPECT_EQ(ids, (std::vector<std::string>{"org.platereader/instruments/AbsorbanceReader/v1",
                                                 "org.silastandard/core/SimulationController/v1"}));
    }
    EXPECT_EQ(errorOf(lockServer(*other.lock, "mine", 0)).identifier,
              "org.silastandard/core/LockController/v1/DefinedExecutionError/ServerAlreadyLocked");

    // The commands the reader has received so far. Comparing the whole list again after the three
    // refused calls shows that none of them reached the wire.
    const auto before = sim().received();
    fw::CommandConfirmation confirmation;
    {
        auto c = context();
        EXPECT_EQ(errorOf(other.reader->ReadPlate(c.get(), readParameters(450), &confirmation)).identifier, kLockedOut);
    }
    {
        // Sends a wrong identifier, whereas the calls before and after it send none. All three
        // must be refused alike.
        auto c = context(60s, "guessed");
        ar::MovePlateOut_Responses r;
        EXPECT_EQ(errorOf(other.reader->MovePlateOut(c.get(), {}, &r)).identifier, kLockedOut);
    }
    {
        auto c = context();
        EXPECT_EQ(errorOf(other.reader->Calibrate(c.get(), {}, &confirmation)).identifier, kLockedOut);
    }
    EXPECT_EQ(sim().received(), before);
    // Properties stay open to everyone.
    ar::Get_AvailableFilters_Responses filters;
    {
        auto c = context();
        EXPECT_TRUE(other.reader->Get_AvailableFilters(c.get(), {}, &filters).ok());
    }

    // The holder reads with its identifier.
    const std::string uuid = startRead(readParameters(450), "robot-run-17");
    EXPECT_EQ(followToEnd(*clients().reader, uuid, "ReadPlate").commandstatus(), fw::ExecutionInfo::finishedSuccessfully);
    // Archived as asked from the client's machine; the identifier, a secret, is nowhere in the archive.
    const auto makers = archivedMakers(dataHome());
    ASSERT_EQ(makers.size(), 1u);
    // The port is left out of the peer's address: it changes with each connection and would say
    // nothing about the machine.
    EXPECT_EQ(makers[0].second, "ipv4:127.0.0.1");
    EXPECT_FALSE(makers[0].first.empty());
    // Searches the raw bytes of the archive rather than chosen fields, so the identifier would be
    // found wherever it had been stored.
    EXPECT_EQ(archiveBytes(dataHome()).indexOf("robot-run-17"), -1);

    lc::UnlockServer_Parameters unlock;
    lc::UnlockServer_Responses done;
    unlock.mutable_lockidentifier()->set_value("not-it");
    {
        auto c = context();
        // A wrong identifier must not release the lock; the right one is tried only after this.
        EXPECT_EQ(errorOf(other.lock->UnlockServer(c.get(), unlock, &done)).identifier, kLockedOut);
    }
    unlock.mutable_lockidentifier()->set_value("robot-run-17");
    {
        auto c = context();
        EXPECT_TRUE(clients().lock->UnlockServer(c.get(), unlock, &done).ok());
    }
    EXPECT_FALSE(isLocked(*other.lock));
    ar::MovePlateIn_Responses moved;
    auto c = context();
    // The same client that was refused before now gets through without an identifier.
    EXPECT_TRUE(other.reader->MovePlateIn(c.get(), {}, &moved).ok());
}

// The loop asks for the state every 100 ms, far more often than the timeout of 1, so the test also
// requires that asking does not prolong the lock.
TEST_F(SilaTest, TheLockEndsAfterItsTimeoutWithoutCalls) {
    startReader();
    startServer();
    ASSERT_TRUE(lockServer(*clients().lock, "short", 1).ok());
    EXPECT_TRUE(isLocked(*clients().lock));
    // Polled until the server says so; the server's own clock decides.
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (isLocked(*clients().lock) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(100ms);
    // The loop also ends when its 30 seconds are up, so the state has to be checked once more to
    // tell the two endings apart.
    EXPECT_FALSE(isLocked(*clients().lock));
    EXPECT_TRUE(lockServer(*clients().lock, "next", 0).ok());
}

TEST_F(SilaTest, CancellingAReadBeforeItsMeasurementSendsNothingMore) {
    startReader({"--measure-delay", "0"});
    startServer();
    const std::string uuid = startRead(readParameters(450));
    cc::CancelCommand_Parameters p;
    p.mutable_commandexecutionuuid()->mutable_uuid()->set_value(uuid);
    cc::CancelCommand_Responses r;
    {
        auto c = context();
        ASSERT_TRUE(clients().cancel->CancelCommand(c.get(), p, &r).ok());
    }
    // A cancelled read ends with an error, unlike the cancelled series in the next test, which
    // still gives a result.
    EXPECT_EQ(followToEnd(*clients().reader, uuid, "ReadPlate").commandstatus(), fw::ExecutionInfo::finishedWithError);
    // The next command goes out right after the plate-out of the cancelled read.
    ar::MovePlateIn_Responses moved;
    auto c = context();
    // The plate move serves as a marker: its CD shows where the cancelled read stopped.
    ASSERT_TRUE(clients().reader->MovePlateIn(c.get(), {}, &moved).ok());
    const auto received = sim().received();
    const std::vector<std::string> tail(received.end() - 4, received.end());
    // LN, RI and OD belong to the cancelled read and CD to the plate move. A YI or MN between them
    // would mean that the measurement had gone ahead.
    EXPECT_EQ(tail, (std::vector<std::string>{"LN", "RI", "OD", "CD"}));
    // Nothing was measured, so the archive stays empty, with no entry marked as failed.
    EXPECT_TRUE(archivedReads(dataHome()).empty());
}

TEST_F(SilaTest, CancellingASeriesEndsItAfterTheReadUnderWay) {
    startReader();
    startServer();
    const ar::ReadSeries_Parameters p = seriesParameters(450, 5);
    fw::CommandConfirmation confirmation;
    {
        auto c = context();
        ASSERT_TRUE(clients().reader->ReadSeries(c.get(), p, &confirmation).ok());
    }
    fw::CommandExecutionUUID id = confirmation.commandexecutionuuid();
    auto c = context(120s);
    auto pieces = clients().reader->ReadSeries_Intermediate(c.get(), id);
    ar::ReadSeries_IntermediateResponses first;
    // Waiting for the first piece makes sure that one read is complete before the cancel, so the
    // result can't be empty.
    ASSERT_TRUE(pieces->Read(&first));
    EXPECT_EQ(first.cycle().value(), 1);
    EXPECT_EQ(first.values_size(), 96);
    cc::CancelCommand_Parameters cancel;
    cancel.mutable_commandexecutionuuid()->mutable_uuid()->set_value(id.value());
    cc::CancelCommand_Responses r;
    {
        auto cc = context();
        ASSERT_TRUE(clients().cancel->CancelCommand(cc.get(), cancel, &r).ok());
    }
    // Starts with 1 because the first piece has been taken from the stream already. The loop below
    // collects what still comes after the cancel.
    std::vector<int> cycles{1};
    ar::ReadSeries_IntermediateResponses piece;
    while (pieces->Read(&piece)) cycles.push_back(static_cast<int>(piece.cycle().value()));
    pieces->Finish();
    // The cancel may fall between two reads or during the second, so both 1 and 2 are right. The
    // checks below compare with this size instead of a fixed number.
    ASSERT_LE(cycles.size(), 2u);   // the read under way when cancelled, if any, is finished
    ar::ReadSeries_Responses result;
    auto rc = context();
    // The result is available although the series was cut short, and it lists the reads that were
    // completed.
    ASSERT_TRUE(clients().reader->ReadSeries_Result(rc.get(), id, &result).ok());
    EXPECT_EQ(result.readids_size(), static_cast<int>(cycles.size()));
    EXPECT_EQ(result.readids(0).value(), first.readid().value());
    const auto reads = archivedReads(dataHome());
    EXPECT_EQ(reads.size(), cycles.size());
    EXPECT_EQ(result.seriesid().value().size(), 36u);
}
