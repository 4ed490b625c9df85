// A save that fails says so and leaves the old file as it was. Tests run as
// root, for whom permission bits stop nothing: the failures here are a
// folder that is a file, a read-only volume, a full volume and a device
// behind a link (which QSaveFile would otherwise replace by a regular file).
#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "fixture.h"
#include "scratch_mount.h"

namespace results_test {
namespace {

class SaveFailure : public ResultsFixture {
protected:
    void expectRefused(const std::string& target, const std::string& reason) {
        fillSample();
        save(target);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].message, "Could not save");
        EXPECT_EQ(alerts()[0].informative, target + "\n" + reason);
    }
    QStringList entries(const std::string& name) const {
        return QDir(QString::fromStdString(path(name))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }
};

TEST_F(SaveFailure, FolderThatIsAFile) {
    writeFile(path("notes"), "old");
    expectRefused(path("notes/Measurement.txt"), "Not a directory");
    EXPECT_EQ(readFile(path("notes")), "old");
}

TEST_F(SaveFailure, ReadOnlyVolumeKeepsTheOldFile) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("ro"));
    ScratchMount volume(path("ro"), "size=64k");
    if (!volume.ok()) GTEST_SKIP() << "cannot mount a scratch volume here";
    writeFile(path("ro/Measurement.txt"), "old result");
    ASSERT_TRUE(volume.remountReadOnly());

    // The system's reason, not that the file itself would be read-only.
    expectRefused(path("ro/Measurement.txt"), "Read-only file system");
    EXPECT_EQ(readFile(path("ro/Measurement.txt")), "old result");
    alerts().clear();
    expectRefused(path("ro/New.txt"), "Read-only file system");
    EXPECT_EQ(entries("ro"), QStringList{"Measurement.txt"});
}

TEST_F(SaveFailure, FullVolumeKeepsTheOldFile) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("full"));
    ScratchMount volume(path("full"), "size=4k");   // one page, taken by the old file
    if (!volume.ok()) GTEST_SKIP() << "cannot mount a scratch volume here";
    const std::string old(3000, 'o');
    writeFile(path("full/Measurement.txt"), old);
    ASSERT_EQ(readFile(path("full/Measurement.txt")), old);

    expectRefused(path("full/Measurement.txt"), "No space left on device");
    EXPECT_EQ(readFile(path("full/Measurement.txt")), old);
    EXPECT_EQ(entries("full"), QStringList{"Measurement.txt"});   // no temporary file left
}

TEST_F(SaveFailure, DeviceBehindALinkIsNotReplaced) {
    // A node of its own for the device /dev/full (1, 7), so that a fault here
    // could never touch the machine's.
    const std::string device = path("full-device");
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "cannot make a device node";
    ASSERT_EQ(::symlink(device.c_str(), path("Measurement.txt").c_str()), 0);

    expectRefused(path("Measurement.txt"), "Not a regular file");
    struct stat node {};
    ASSERT_EQ(::lstat(device.c_str(), &node), 0);
    EXPECT_TRUE(S_ISCHR(node.st_mode));
}

}  // namespace
}  // namespace results_test
