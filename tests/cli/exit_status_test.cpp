// Every exit status of measure against a reader that fails in one way.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "cli/cli_run.h"
#include "results/scratch_mount.h"
#include "support/e2e.h"

using namespace cli_test;

namespace {

struct StatusRow {
    const char* name;
    QStringList simSwitches;
    QStringList arguments;   // after "measure"
    int status;
    std::string message;     // part of standard error
    std::vector<std::string> lastCommands;   // the wire's end
};

void PrintTo(const StatusRow& row, std::ostream* out) { *out << row.name; }

class ExitStatus : public ::testing::TestWithParam<StatusRow> {};

const std::vector<std::string> kRecovery{"PI", "RLsf1", "RLsf2", "RLsf3", "RLsf4", "RLsf5", "RLsf6"};

std::vector<std::string> then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_P(ExitStatus, MeasureEndsWithItsStatus) {
    const StatusRow& row = GetParam();
    e2e::Scratch scratch;
    e2e::Simulator sim(scratch.path("reader"), row.simSwitches);
    ASSERT_TRUE(sim.started());
    const Finished run = runCli(QStringList{"--port", sim.link(), "measure"} + row.arguments);
    EXPECT_EQ(run.status, row.status) << run.err;
    EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    const auto received = sim.received();
    ASSERT_GE(received.size(), row.lastCommands.size());
    EXPECT_EQ(std::vector<std::string>(received.end() - long(row.lastCommands.size()), received.end()), row.lastCommands);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ExitStatus,
    ::testing::Values(
        // Faults: the alert's text, then the window's recovery to its end.
        StatusRow{"Er42", {"--fault", "MN=er42,once"}, {"--filter", "450"}, 4,
                  "Error 42: Motor position lost. Recalibrating...", then({"MNaf450"}, kRecovery)},
        StatusRow{"Er75", {"--fault", "SP=er75,once"}, {"--filter", "450", "--shake", "high", "--seconds", "4"}, 5,
                  "Error 75: Shaking aborted", then({"SPcy004in3"}, kRecovery)},
        StatusRow{"Er94", {"--fault", "YI=er94,once"}, {"--filter", "405"}, 6,
                  "Error 94: Init failed. Transport blocked? Recalibrating...", then({"YI"}, kRecovery)},
        StatusRow{"OtherFault", {"--fault", "RN=er03,once"}, {"--filter", "492"}, 7,
                  "RNer03: Reader is recalibrating..", then({"RN"}, kRecovery)},
        StatusRow{"IncompleteReadOut", {"--corrupt", "RN=truncate,once"}, {"--filter", "450"}, 8,
                  "Incomplete read-out: The reader's data could not be read. Please measure again.", {"RN", "OD"}},
        StatusRow{"SilentDevice", {"--personality", "silent"}, {"--filter", "450"}, 3,
                  "No Reader found: Please (re-)connect Reader to USB and power and restart", {"RS", "RS"}},
        StatusRow{"ReaderVanishes", {"--vanish-after", "YI"}, {"--filter", "450"}, 3, "No Reader found", {"YI"}},
        StatusRow{"FilterNotInTheReader", {}, {"--filter", "555"}, 2,
                  "--filter: the reader has no 555 nm filter; it has 405, 450, 492, 620", {"RLsf5", "RLsf6"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExitStatusOutput, UnwritableOutputIsRefusedBeforeTheReaderIsAsked) {
    e2e::Scratch scratch;
    e2e::Simulator sim(scratch.path("reader"));
    ASSERT_TRUE(sim.started());
    const Finished run = runCli({"--port", sim.link(), "measure", "--filter", "450", "--output", scratch.path("no/such/folder/x.csv")});
    EXPECT_EQ(run.status, 9) << run.err;
    EXPECT_NE(run.err.find("--output: "), std::string::npos) << run.err;
    EXPECT_TRUE(sim.received().empty());
}


// A folder that takes no new file (here a volume without a free inode):
// found before the reader is asked, not after the read.
TEST(ExitStatusOutput, FolderThatTakesNoNewFileIsRefusedBeforeTheReaderIsAsked) {
    e2e::Scratch scratch;
    QDir().mkpath(scratch.path("full"));
    results_test::ScratchMount volume(scratch.path("full").toStdString(), "size=64k,nr_inodes=2");
    if (!volume.ok()) GTEST_SKIP() << "mounting a scratch volume needs CAP_SYS_ADMIN";
    QFile filler(scratch.path("full/filler"));
    filler.open(QIODevice::WriteOnly);
    filler.close();
    e2e::Simulator sim(scratch.path("reader"));
    ASSERT_TRUE(sim.started());
    const Finished run = runCli({"--port", sim.link(), "measure", "--filter", "450", "--output", scratch.path("full/x.csv")});
    EXPECT_EQ(run.status, 9) << run.err;
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_TRUE(sim.received().empty());
}

// A full device (a node of its own for /dev/full, so that nothing here can
// touch the machine's): named by --output it is refused before the reader is
// asked; as standard output the read is taken and one line says why nothing
// reached it. The node stays a device either way.
TEST(ExitStatusOutput, AFullDevice) {
    e2e::Scratch scratch;
    const QString device = scratch.path("full");
    if (::mknod(device.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node";
    e2e::Simulator sim(scratch.path("reader"));
    ASSERT_TRUE(sim.started());

    Finished run = runCli({"--port", sim.link(), "-q", "measure", "--filter", "450", "--output", device});
    EXPECT_EQ(run.status, 9) << run.err;
    EXPECT_NE(run.err.find("it is not a regular file"), std::string::npos) << run.err;
    EXPECT_TRUE(sim.received().empty());

    CliProcess toDevice({"--port", sim.link(), "-q", "measure", "--filter", "450"}, {}, device);
    run = toDevice.wait();
    EXPECT_EQ(run.status, 9) << run.err;
    EXPECT_NE(run.err.find("standard output could not be written: No space left on device"), std::string::npos)
        << run.err;
    ASSERT_FALSE(sim.received().empty());
    EXPECT_EQ(sim.received().back(), "OD");   // the read was finished
    struct stat node {};
    ASSERT_EQ(::lstat(device.toLocal8Bit().constData(), &node), 0);
    EXPECT_TRUE(S_ISCHR(node.st_mode));
}
