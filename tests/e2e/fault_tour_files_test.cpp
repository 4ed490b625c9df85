// The fault tour, the files' part: saves that cannot be written and files
// that are not result files. A failed save says why and leaves the old file
// as it was; a refused load leaves the grid, the labels and the title.
#include <QDir>

#include "e2e/fault_tour_fixture.h"
#include "results/scratch_mount.h"

namespace fault_tour {
namespace {

const std::string kOldResult = "old result, kept\r";

class FaultTourFiles : public FaultTour {
protected:
    void SetUp() override {
        e2e::Simulator& reader = startReader();
        startProgram({&reader});
        ASSERT_NO_FATAL_FAILURE(waitForFilters());
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("files"))));
        writeFile(path("files/previous.txt"), sampleResult().text);
        ASSERT_NO_FATAL_FAILURE(load(path("files/previous.txt")));
    }

    // Saves through the save panel, replacing a file that is there as the
    // operator would, and expects the save to be refused with `reason`.
    void expectSaveRefused(const std::string& target, const std::string& reason) {
        ASSERT_NO_FATAL_FAILURE(choose("saveButton", target));
        // The panel's own question when the file is there.
        if (openAlert().message.find("already exists") != std::string::npos) {
            ASSERT_NO_FATAL_FAILURE(answerAlert("Yes"));
        }
        ASSERT_NO_FATAL_FAILURE(expectAlert("Could not save", target + "\n" + reason));
        ASSERT_NO_FATAL_FAILURE(expectUnchanged());
    }

    void expectUnchanged() {
        expectNoAlert();
        expectShown(sampleResult());
        EXPECT_EQ(program().request("title A1"), "previous.txt");
        ASSERT_NO_FATAL_FAILURE(waitUntilIdle());
    }
};

// --- saving ----------------------------------------------------------------------

TEST_F(FaultTourFiles, SaveIntoAFolderThatIsAFile) {
    writeFile(path("files/notes"), kOldResult);
    ASSERT_NO_FATAL_FAILURE(expectSaveRefused(path("files/notes/Measurement.txt"), "Not a directory"));
    EXPECT_EQ(readFile(path("files/notes")), kOldResult);
}

TEST_F(FaultTourFiles, SaveIntoAReadOnlyFolder) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("files/ro"))));
    results_test::ScratchMount volume(path("files/ro"), "size=64k");
    if (!volume.ok()) GTEST_SKIP() << "cannot mount a scratch volume here";
    const std::string target = path("files/ro/Measurement.txt");
    writeFile(target, kOldResult);
    ASSERT_TRUE(volume.remountReadOnly());

    // The system's reason, for the old file as for a new one.
    ASSERT_NO_FATAL_FAILURE(expectSaveRefused(target, "Read-only file system"));
    EXPECT_EQ(readFile(target), kOldResult);
    ASSERT_NO_FATAL_FAILURE(expectSaveRefused(path("files/ro/New.txt"), "Read-only file system"));
    EXPECT_EQ(QDir(QString::fromStdString(path("files/ro"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"Measurement.txt"});
}

TEST_F(FaultTourFiles, SaveOntoAFullDevice) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("files/full"))));
    results_test::ScratchMount volume(path("files/full"), "size=4k");  // one page, which the old file takes
    if (!volume.ok()) GTEST_SKIP() << "cannot mount a scratch volume here";
    const std::string target = path("files/full/Measurement.txt");
    const std::string old = kOldResult + std::string(3000, 'o');
    writeFile(target, old);
    ASSERT_EQ(readFile(target), old);

    ASSERT_NO_FATAL_FAILURE(expectSaveRefused(target, "No space left on device"));
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(QDir(QString::fromStdString(path("files/full"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"Measurement.txt"}) << "no temporary file left behind";
}

// --- loading ---------------------------------------------------------------------

struct RefusedFile {
    const char* name;
    std::string bytes;
    std::string reason;
};

void PrintTo(const RefusedFile& row, std::ostream* out) { *out << row.name; }

class RefusedLoad : public FaultTourFiles, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedLoad, SaysWhyAndChangesNothing) {
    const RefusedFile& row = GetParam();
    const std::string file = path(std::string("files/") + row.name);
    writeFile(file, row.bytes);
    ASSERT_NO_FATAL_FAILURE(choose("loadButton", file));
    ASSERT_NO_FATAL_FAILURE(expectAlert("Could not load", std::string(row.name) + "\n" + row.reason));
    ASSERT_NO_FATAL_FAILURE(expectUnchanged());
    EXPECT_EQ(readFile(file), row.bytes);
}

std::string binaryBytes() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 37) % 256);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    FaultTour, RefusedLoad,
    ::testing::Values(
        RefusedFile{"plate.bin", binaryBytes(), "The file is not UTF-8 text."},
        RefusedFile{"empty.txt", "", "The file holds 0 characters; a result file needs at least 728."},
        RefusedFile{"huge.txt", sampleResult().text + std::string(10 * 1024 * 1024, ' '),
                    "The file is larger than 64 KiB; a result file is 729 bytes."}),
    [](const auto& info) {
        const std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

// Line feeds after the carriage returns shift every field from the second
// line on, as the fixed positions say; such a file still loads.
TEST_F(FaultTourFiles, FileWithLineFeedsLoadsShifted) {
    std::string crlf;
    for (char ch : sampleResult().text) crlf += ch == '\r' ? std::string("\r\n") : std::string(1, ch);
    const std::string file = path("files/from a colleague.txt");
    writeFile(file, crlf);
    ASSERT_NO_FATAL_FAILURE(load(file));
    expectNoAlert();

    const Grid cells = grid();
    ASSERT_EQ(cells.size(), 96u);
    // Row A is as saved; row r starts r characters early.
    for (int c = 0; c < 12; ++c) EXPECT_EQ(cells[static_cast<size_t>(c)], sampleResult().cells[static_cast<size_t>(c)]);
    EXPECT_EQ(cells[12], "\n" + sampleResult().cells[12].substr(0, 5));
    EXPECT_EQ(cells[24], "\r\n" + sampleResult().cells[24].substr(0, 4));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 12; ++c)
            EXPECT_EQ(cells[static_cast<size_t>(r * 12 + c)], crlf.substr(static_cast<size_t>(85 * r + 7 * c), 6));
    EXPECT_EQ(text("Date"), crlf.substr(681, 20));
    EXPECT_EQ(program().request("title A1"), "from a colleague.txt");
    ASSERT_NO_FATAL_FAILURE(waitUntilIdle());
}

}  // namespace
}  // namespace fault_tour
