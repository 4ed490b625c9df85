// The program's one writer of files, on real files in a folder of its own:
// what it keeps of the file it replaces (permission bits, the links that
// lead to it, the other names of it) and what it refuses. The failures of a
// full or read-only volume are tested through every writer that uses it
// (tests/export/write_failure_test.cpp, tests/results/save_failure_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "core/atomic_file.h"

namespace {

// Gives each test a fresh folder. Listing the whole folder after a write is how the tests notice a
// temporary file left behind.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array rather than a pointer to a literal, because mkdtemp writes the chosen name over
        // the X characters.
        char name[] = "/tmp/atomic_file_test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder_ = name;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    // The stream is a temporary that ends with the statement, so the bytes are flushed and the
    // file is closed before put returns.
    static void put(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    static std::string get(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Pass false for follow to look at a symbolic link itself; stat would report the file it leads
    // to.
    static struct stat statOf(const std::string& file, bool follow = true) {
        struct stat st {};
        if (follow) ::stat(file.c_str(), &st);
        else ::lstat(file.c_str(), &st);
        return st;
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder_.c_str());
        while (const dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
        ::closedir(dir);
        // readdir promises no order, so the names are sorted to compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder_;
};

// Large enough to pass through the write buffer more than once.
std::string manyBytes() {
    std::string bytes;
    // Lines of 7 to 11 bytes, 208890 bytes in all.
    for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\n";
    return bytes;
}

TEST_F(AtomicFileTest, StreamedPiecesReplaceTheFileOnlyAtTheCommit) {
    put(path("out"), "old");
    const std::string bytes = manyBytes();
    {
        core::AtomicFile file(path("out"));
        ASSERT_TRUE(file.open()) << file.error();
        // A piece size that does not divide the total: 268 pieces of 777 bytes and a last one of
        // 654, which substr cuts short by itself.
        for (size_t at = 0; at < bytes.size(); at += 777) file.write(std::string_view(bytes).substr(at, 777));
        // All pieces have been handed over by now, yet a reader of the target must still see the
        // old content.
        EXPECT_EQ(get(path("out")), "old");
        const ui::FileWrite written = file.commit();
        ASSERT_TRUE(written.ok) << written.error;
    }
    EXPECT_EQ(get(path("out")), bytes);
    EXPECT_EQ(entries(), std::vector<std::string>{"out"});
}

// Leaving the block destroys the writer without a commit. That has to count as giving up: the
// target stays as it was and the temporary file goes.
TEST_F(AtomicFileTest, NotCommittedLeavesTheOldFileAndNoTemporaryFile) {
    put(path("out"), "old");
    {
        core::AtomicFile file(path("out"));
        ASSERT_TRUE(file.open());
        file.write(manyBytes());
    }
    EXPECT_EQ(get(path("out")), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"out"});
}

TEST_F(AtomicFileTest, KeepsThePermissionBitsAndNewFilesFollowTheMask) {
    put(path("kept"), "old");
    // An unusual mode, open to others but not to the group, so it is unlikely to come from a
    // default.
    ASSERT_EQ(::chmod(path("kept").c_str(), 0604), 0);
    ASSERT_TRUE(core::writeAtomically(path("kept"), "new").ok);
    EXPECT_EQ(statOf(path("kept")).st_mode & 07777, 0604u);

    // With mask 027 a new file gets 0666 & ~027 = 0640. The mask belongs to the whole process, so
    // it is put back before the assertion, which could leave the test early.
    const mode_t mask = ::umask(027);
    const ui::FileWrite made = core::writeAtomically(path("made"), "new");
    ::umask(mask);
    ASSERT_TRUE(made.ok) << made.error;
    EXPECT_EQ(statOf(path("made")).st_mode & 07777, 0640u);
}

// The chain runs from newest over latest to the file in the archive folder. The first write has to
// create that file and the second to replace it, both at the end of the chain.
TEST_F(AtomicFileTest, WritesThroughAChainOfLinksAlsoToAFileNotThereYet) {
    ASSERT_EQ(::mkdir(path("archive").c_str(), 0700), 0);
    // A relative target counts from the folder that holds the link, not from the working
    // directory, so the writer must resolve it that way.
    ASSERT_EQ(::symlink("archive/run 7.txt", path("latest").c_str()), 0);   // relative, to nothing yet
    ASSERT_EQ(::symlink(path("latest").c_str(), path("newest").c_str()), 0);
    ASSERT_TRUE(core::writeAtomically(path("newest"), "first").ok);
    EXPECT_EQ(get(path("archive/run 7.txt")), "first");
    ASSERT_TRUE(core::writeAtomically(path("newest"), "second").ok);
    EXPECT_EQ(get(path("archive/run 7.txt")), "second");
    // Renaming a new file onto the link's own path would have turned the link into a regular file.
    EXPECT_TRUE(S_ISLNK(statOf(path("latest"), false).st_mode));
    EXPECT_TRUE(S_ISLNK(statOf(path("newest"), false).st_mode));
}

// A rename would give one name a new inode and leave the other with the old content. The bytes
// therefore have to end up in the existing inode, which the equal inode numbers confirm.
TEST_F(AtomicFileTest, AFileWithSeveralNamesChangesUnderEachAlsoWhenStreamed) {
    put(path("one"), "a longer old content than the new one");
    ASSERT_EQ(::link(path("one").c_str(), path("two").c_str()), 0);
    const std::string bytes = manyBytes();
    core::AtomicFile file(path("two"));
    ASSERT_TRUE(file.open());
    file.write(bytes);
    ASSERT_TRUE(file.commit().ok);
    EXPECT_EQ(get(path("one")), bytes);
    EXPECT_EQ(statOf(path("one")).st_ino, statOf(path("two")).st_ino);
    // Now the new content is much shorter than the old, so any tail of the old bytes left in the
    // inode would show up under the other name.
    ASSERT_TRUE(core::writeAtomically(path("one"), "short").ok);
    EXPECT_EQ(get(path("two")), "short");
    EXPECT_EQ(entries(), (std::vector<std::string>{"one", "two"}));
}

// For libraries that insist on opening the output by name. The order matters: open makes the
// temporary file, releaseDescriptor gives up the writer's own hold on it, the other writer fills
// it, and commit moves the result into place.
TEST_F(AtomicFileTest, AWriterOfItsOwnFillsTheTemporaryFileByName) {
    core::AtomicFile file(path("book.xlsx"));
    ASSERT_TRUE(file.open());
    file.releaseDescriptor();
    put(file.temporaryPath(), "written by another library");
    ASSERT_TRUE(file.commit().ok);
    EXPECT_EQ(get(path("book.xlsx")), "written by another library");
}

// Putting a regular file in place of a pipe or folder would destroy it, so such targets are
// refused, also when reached through a link. The remaining cases have a path that cannot be
// resolved. Each must report its own reason.
TEST_F(AtomicFileTest, RefusesWhatIsNotARegularFile) {
    ASSERT_EQ(::mkdir(path("folder").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(path("pipe").c_str(), path("to pipe").c_str()), 0);
    put(path("file"), "old");
    struct Case {
        std::string target;
        std::string reason;
    };
    for (const Case& c : {Case{path("folder"), "Is a directory"}, Case{path("folder") + "/", "Is a directory"},
                          Case{path("pipe"), "Not a regular file"}, Case{path("to pipe"), "Not a regular file"},
                          Case{path("file/out"), "Not a directory"}, Case{path("gone/out"), "No such file or directory"},
                          Case{"", "No such file or directory"}}) {
        const ui::FileWrite written = core::writeAtomically(c.target, "new");
        EXPECT_FALSE(written.ok) << c.target;
        EXPECT_EQ(written.error, c.reason) << c.target;
    }
    EXPECT_TRUE(S_ISFIFO(statOf(path("pipe")).st_mode));
    EXPECT_EQ(get(path("file")), "old");
    // No refused write may leave a temporary file or create the missing folder "gone".
    EXPECT_EQ(entries(), (std::vector<std::string>{"file", "folder", "pipe", "to pipe"}));
}

// a leads to b and b back to a, so following the links must end with an error instead of running
// on forever.
TEST_F(AtomicFileTest, ALinkThatLeadsInACircleIsRefused) {
    ASSERT_EQ(::symlink(path("b").c_str(), path("a").c_str()), 0);
    ASSERT_EQ(::symlink(path("a").c_str(), path("b").c_str()), 0);
    const ui::FileWrite written = core::writeAtomically(path("a"), "new");
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.error, "Too many levels of symbolic links");
}

}  // namespace
