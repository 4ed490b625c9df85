// Every export writes through a temporary file: a folder that is missing,
// read-only or full, or a name that is a folder, gives the reason and leaves
// no partial file and any old file as it was. Tests run as root, for whom
// permission bits stop nothing: read-only and full volumes are small tmpfs
// mounts (skipped where mounting is not allowed).
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exports/csv_writer.h"
#include "exports/asm_json.h"
#include "exports/xlsx_writer.h"
#include "files.h"
#include "results/scratch_mount.h"
#include "sample_reads.h"

namespace export_test {
namespace {

using results_test::ScratchMount;

// Runs the same failure and success cases against four exporters. Each Format wraps one exporter
// as a function from a target path to an ExportResult, so the tests see only a path going in and a
// status, an error text and the folder's contents coming out. The failure cases prepare a target
// that cannot be written, call expectFailed and then look at what is left on disk. The last two
// cases let the export succeed and check the mode of the resulting file.
struct Format {
    const char* name;
    std::function<exports::ExportResult(const std::string& path)> write;
};

// Built on the first export and then shared by all formats. sampleReads alternates the filters, so
// the three reads are dual, single and dual; the plate CSV takes just the first.
const std::vector<core::ReadOut>& reads() {
    static const std::vector<core::ReadOut> kReads = sampleReads(3);
    return kReads;
}

const Format kFormats[] = {
    {"plate CSV", [](const std::string& path) { return exports::exportPlateCsv(reads()[0], path); }},
    {"long CSV", [](const std::string& path) { return exports::exportLongCsv(exports::readsOf(reads()), path); }},
    {"xlsx", [](const std::string& path) { return exports::exportXlsx(exports::readsOf(reads()), path); }},
    {"asm", [](const std::string& path) { return exports::exportAsm(exports::readsOf(reads()), path); }},
};

class WriteFailure : public ::testing::TestWithParam<Format> {
protected:
    std::string path(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }
    QStringList in(const std::string& name) const { return entries(QString::fromStdString(path(name))); }
    // The reason is matched as a substring, so an exporter may put other words around the system's
    // error text. These are EXPECTs: the test still goes on to inspect the disk when one fails.
    void expectFailed(const std::string& target, const std::string& reason) {
        const exports::ExportResult result = GetParam().write(target);
        EXPECT_EQ(result.status, exports::ExportResult::Status::Failed) << GetParam().name;
        EXPECT_NE(result.error.find(reason), std::string::npos) << GetParam().name << ": " << result.error;
    }
    // googletest makes a new fixture for each test, so no format sees another's files. A
    // ScratchMount is a local of the test body and is therefore destroyed before this folder is.
    QTemporaryDir folder;
};

TEST_P(WriteFailure, MissingFolder) {
    expectFailed(path("missing/out"), "No such file or directory");
    // The export must not create the parent folder to make its path work.
    EXPECT_FALSE(QDir(QString::fromStdString(path("missing"))).exists());
}

TEST_P(WriteFailure, NameThatIsAFolderOrAFolderThatIsAFile) {
    // The inner folder is there to be looked for afterwards: it would be gone if the export had
    // replaced the folder.
    ASSERT_TRUE(QDir(folder.path()).mkpath("out/inside"));
    expectFailed(path("out"), "Is a directory");
    EXPECT_EQ(in("out"), QStringList{"inside"});
    writeBytes(path("notes"), "old");
    expectFailed(path("notes/out"), "Not a directory");
    EXPECT_EQ(readBytes(path("notes")), "old");
}

TEST_P(WriteFailure, ReadOnlyVolumeKeepsTheOldFile) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("ro"));
    ScratchMount volume(path("ro"), "size=64k");
    if (!volume.ok()) GTEST_SKIP() << "cannot mount a scratch volume here";
    // Has to be written before the remount. 64k leaves plenty of room, so only the read-only state
    // can make the export fail.
    writeBytes(path("ro/out"), "old export");
    ASSERT_TRUE(volume.remountReadOnly());
    expectFailed(path("ro/out"), "Read-only file system");
    EXPECT_EQ(readBytes(path("ro/out")), "old export");
    EXPECT_EQ(in("ro"), QStringList{"out"});
}

TEST_P(WriteFailure, FullVolumeLeavesNoPartialFile) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("full"));
    ScratchMount volume(path("full"), "size=4k");   // one page, taken by the old file
    if (!volume.ok()) GTEST_SKIP() << "cannot mount a scratch volume here";
    // 3000 bytes fit in the single 4096-byte page, and the rest of that page cannot serve a second
    // file, so new data finds no space.
    const std::string old(3000, 'o');
    writeBytes(path("full/out"), old);
    // Makes sure the old file itself fitted; otherwise the comparison after the export would prove
    // nothing.
    ASSERT_EQ(readBytes(path("full/out")), old);
    expectFailed(path("full/out"), "No space left on device");
    EXPECT_EQ(readBytes(path("full/out")), old);
    EXPECT_EQ(in("full"), QStringList{"out"});
}

TEST_P(WriteFailure, ExistingFileKeepsItsModeAndALinkIsWrittenThrough) {
    writeBytes(path("real"), "old");
    ASSERT_EQ(::chmod(path("real").c_str(), 0640), 0);
    ASSERT_EQ(::symlink(path("real").c_str(), path("link").c_str()), 0);
    const exports::ExportResult result = GetParam().write(path("link"));
    ASSERT_TRUE(result.ok()) << result.error;

    struct stat link {};
    // lstat looks at the link itself, where stat below follows it to the real file.
    ASSERT_EQ(::lstat(path("link").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    struct stat real {};
    ASSERT_EQ(::stat(path("real").c_str(), &real), 0);
    EXPECT_EQ(real.st_mode & 07777, 0640u);
    // The old content was 3 bytes, so a size above 100 shows that the export reached the link's
    // target.
    EXPECT_GT(real.st_size, 100);
    EXPECT_EQ(in("").size(), 2) << in("").join(",").toStdString();   // no temporary file left
}

TEST_P(WriteFailure, NewFileFollowsTheUmask) {
    // The umask belongs to the whole process, so it is put back before any assertion can leave the
    // test. A usual creation mode of 0666 without the bits of 027 gives the 0640 expected below.
    const mode_t old = ::umask(027);
    const exports::ExportResult result = GetParam().write(path("new"));
    ::umask(old);
    ASSERT_TRUE(result.ok()) << result.error;
    struct stat made {};
    ASSERT_EQ(::stat(path("new").c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0640u);
}

// googletest allows only letters, digits and underscores in these names, so "plate CSV" becomes
// "plate_CSV".
INSTANTIATE_TEST_SUITE_P(Formats, WriteFailure, ::testing::ValuesIn(kFormats),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace export_test
