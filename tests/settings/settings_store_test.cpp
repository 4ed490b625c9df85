/*
 * Checks how the QSettings-backed store keeps strings and integers: across store objects, from
 * damaged files, between two stores open at once, and when the file cannot be written. Each test
 * works in a temporary configuration folder that the fixture sets before any store is constructed.
 * Some tests write or read the file directly, others look only through the store. Write failures
 * are reported through the event loop, so the test for them has to process events itself.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "core/settings_store.h"
#include "support/qt_events.h"
#include "qtcore/qt_settings_store.h"

using namespace core;

// Points Qt's user configuration at a fresh temporary folder for each test. A test must create its
// stores after this, because QSettings objects that already exist keep their old path.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ensureCoreApplication();
        ASSERT_TRUE(dir_.isValid());
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        // Qt takes the folder from the environment once per process.
        setFolder(dir_.path());
    }
    // Sets the folder for both formats, so the redirection holds whichever of them a store opens.
    static void setFolder(const QString& folder) {
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, folder);
    }
    // Where the store's file is expected: a folder and a file both named PlateReader.
    QString file() const { return dir_.filePath("PlateReader/PlateReader.conf"); }
    // Plants file contents before a store is opened. The folder has to be made first, since
    // opening a file for writing does not create its parents.
    void writeFile(const QByteArray& bytes) {
        QDir().mkpath(dir_.filePath("PlateReader"));
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir_;
};

// The inner block ends the first store before the second opens, which stands for the restart.
// Values must come back unchanged, including the leading space of " 5" and the dashes.
TEST_F(SettingsStoreTest, FiveKeysSurviveARestart) {
    {
        qtcore::QtSettingsStore store;
        EXPECT_EQ(store.fileName(), file());
        // A key that was never set gives no value at all, not an empty string.
        EXPECT_FALSE(store.stringForKey(core::kStoredMeasureWL));
        store.setString(core::kStoredMeasureWL, "405");
        store.setString(core::kStoredRefWL, "---");
        store.setString(core::kStoredShakeMode, "medium");
        store.setString(core::kStoredShakeTime, " 5");
        store.setInteger(core::kCalibOnStart, 1);
    }
    qtcore::QtSettingsStore again;
    EXPECT_EQ(again.stringForKey(core::kStoredMeasureWL), "405");
    EXPECT_EQ(again.stringForKey(core::kStoredRefWL), "---");
    EXPECT_EQ(again.stringForKey(core::kStoredShakeMode), "medium");
    EXPECT_EQ(again.stringForKey(core::kStoredShakeTime), " 5");
    // The integer also answers the presence test as its decimal text.
    EXPECT_EQ(again.stringForKey(core::kCalibOnStart), "1");
    EXPECT_EQ(again.integerForKey(core::kCalibOnStart), 1);
}

TEST_F(SettingsStoreTest, DamagedFileCountsAsAbsent) {
    // Starts with a zero byte, so the length is passed explicitly below; taken as a C string it
    // would be empty. The - 1 leaves out the literal's own terminator.
    static const char binary[] = "\x00\xff\xfe garbage \x01\x02";
    // Besides the raw bytes: a word where an integer belongs with a broken @Variant, and "1, 2",
    // which QSettings splits at the comma into a list and so must not pass for the integer 1.
    const QByteArray cases[] = {
        QByteArray(binary, sizeof binary - 1),
        "[General]\ncalibOnStart=yes\nstored%20Measure%20WL=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5)\n",
        "[General]\ncalibOnStart=1, 2\n",
    };
    for (const QByteArray& bytes : cases) {
        writeFile(bytes);
        qtcore::QtSettingsStore store;
        EXPECT_FALSE(store.integerForKey(core::kCalibOnStart)) << bytes.constData();
        EXPECT_FALSE(store.stringForKey(core::kStoredMeasureWL));
        // Still usable afterwards.
        store.setString(core::kStoredShakeTime, "30");
        EXPECT_EQ(store.stringForKey(core::kStoredShakeTime), "30");
    }
}

// A value set is known to every store of the process at once; the file
// holds it once the stores have been flushed, as at quit.
TEST_F(SettingsStoreTest, ValueIsSeenAtOnceAndInTheFileAfterFlush) {
    qtcore::QtSettingsStore window;
    qtcore::QtSettingsStore other;
    // Fifty writes to one key in a row; only the last, 49, may remain.
    for (int i = 0; i < 50; ++i) window.setString(core::kStoredShakeTime, std::to_string(i));
    window.setString(core::kStoredMeasureWL, "620");
    EXPECT_EQ(other.stringForKey(core::kStoredMeasureWL), "620");
    EXPECT_EQ(other.stringForKey(core::kStoredShakeTime), "49");
    qtcore::flushSettings();
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // QSettings percent-encodes the space in a key, so the raw file is searched for %20.
    EXPECT_NE(bytes.indexOf("stored%20Measure%20WL=620"), -1) << bytes.constData();
    EXPECT_NE(bytes.indexOf("stored%20shaketime=49"), -1) << bytes.constData();
}

// A folder that cannot be made (its parent is a file): told once, on the
// event loop and never inside the call that set the value; the value holds
// for the run.
TEST_F(SettingsStoreTest, FailureIsToldOnceOnTheEventLoop) {
    {
        // A regular file takes the place of the parent folder. Making a folder below it fails even
        // for root, which removing permissions would not ensure. The block closes the file before
        // the store is used.
        QFile notes(dir_.filePath("notes"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    }
    setFolder(dir_.filePath("notes/config"));
    qtcore::QtSettingsStore store;
    std::vector<std::string> told;
    store.onFailure([&](const std::string& path, const std::string& reason) { told.push_back(path + ": " + reason); });
    store.setString(core::kStoredMeasureWL, "450");
    store.flush();
    // The flush has already failed, but the handler must not have run inside it; the message
    // arrives with processEvents below.
    EXPECT_TRUE(told.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], dir_.filePath("notes/config/PlateReader/PlateReader.conf").toStdString() + ": Not a directory");
    // A second value and a second failed flush must not produce a second message.
    store.setInteger(core::kCalibOnStart, 1);
    store.flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(store.stringForKey(core::kStoredMeasureWL), "450");
    EXPECT_EQ(store.integerForKey(core::kCalibOnStart), 1);
}
