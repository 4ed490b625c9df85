// Files that are not plain files, and saving over a file that is there.
// Loading a pipe or a device is refused before it is opened, so nothing
// waits for a writer; saving over a file keeps its permission bits, writes
// through a symbolic link into the file it points at and, for a file with
// several names, into that one file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "fixture.h"
#include "results/result_text.h"

namespace results_test {
namespace {

struct Kind {
    const char* name;
    // Makes the thing at the path; false when this machine cannot.
    std::function<bool(const std::string& path)> make;
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class NotAPlainFile : public ResultsFixture, public ::testing::WithParamInterface<Kind> {};

TEST_P(NotAPlainFile, IsRefusedWithoutWaiting) {
    fillSample();
    const std::string file = path(GetParam().name);
    if (!GetParam().make(file)) GTEST_SKIP() << "cannot make " << GetParam().name << " here";

    load(file);   // before the refusal came first, a pipe held the program here

    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].message, "Could not load");
    EXPECT_EQ(alerts()[0].informative, std::string(GetParam().name) + "\nNot a regular file");
    EXPECT_EQ(windows.measurement.title(), "Results");
    EXPECT_EQ(cell(0, 0).text(), sampleCell(0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAPlainFile,
    ::testing::Values(
        Kind{"pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        // A node of its own for /dev/zero (1, 5), which would read forever.
        Kind{"zeros", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0; }},
        Kind{"link-to-pipe",
             [](const std::string& p) {
                 const std::string fifo = p + ".fifo";
                 return ::mkfifo(fifo.c_str(), 0600) == 0 && ::symlink(fifo.c_str(), p.c_str()) == 0;
             }},
        Kind{"socket",
             [](const std::string& p) {
                 const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                 sockaddr_un address{};
                 address.sun_family = AF_UNIX;
                 if (fd < 0 || p.size() >= sizeof address.sun_path) return false;
                 p.copy(address.sun_path, p.size());
                 const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                 ::close(fd);
                 return ok;
             }}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

class SaveOver : public ResultsFixture {
protected:
    void saveSample(const std::string& target) {
        fillSample();
        save(target);
        ASSERT_TRUE(alerts().empty()) << alerts()[0].informative;
    }
    static mode_t modeOf(const std::string& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
    }
};

TEST_F(SaveOver, KeepsThePermissionBits) {
    for (const mode_t bits : {mode_t(0444), mode_t(0600), mode_t(0640), mode_t(0755)}) {
        const std::string target = path("Measurement-" + std::to_string(bits) + ".txt");
        writeFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), bits), 0);
        if (::access(target.c_str(), W_OK) != 0) continue;   // not ours to replace
        alerts().clear();
        saveSample(target);
        EXPECT_EQ(readFile(target), sampleText());
        EXPECT_EQ(modeOf(target) & 07777, bits) << std::oct << bits;
    }
}

TEST_F(SaveOver, WritesThroughALinkIntoTheFileItPointsAt) {
    ASSERT_EQ(::mkdir(path("archive").c_str(), 0700), 0);
    const std::string file = path("archive/run 7.txt");
    writeFile(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::string link = path("latest.txt");
    ASSERT_EQ(::symlink("archive/run 7.txt", link.c_str()), 0);

    saveSample(link);

    EXPECT_TRUE(S_ISLNK(modeOf(link))) << "the link stays a link";
    EXPECT_EQ(readFile(file), sampleText());
    EXPECT_EQ(modeOf(file) & 07777, mode_t(0640));
}

TEST_F(SaveOver, AFileWithSeveralNamesChangesUnderEach) {
    const std::string file = path("Measurement.txt");
    const std::string other = path("copy for the report.txt");
    writeFile(file, "old");
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    const std::string link = path("latest.txt");
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);

    saveSample(link);

    EXPECT_EQ(readFile(file), sampleText());
    EXPECT_EQ(readFile(other), sampleText());
    struct stat a {}, b {};
    ASSERT_EQ(::stat(file.c_str(), &a), 0);
    ASSERT_EQ(::stat(other.c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
}

}  // namespace
}  // namespace results_test
