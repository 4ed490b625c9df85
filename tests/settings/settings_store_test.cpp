#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/settings_store.h"
#include "support/qt_events.h"
#include "qt/qt_settings_store.h"

using namespace core;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ensureCoreApplication();
        ASSERT_TRUE(dir_.isValid());
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    QString file() const { return dir_.filePath("PlateReader/PlateReader.conf"); }
    void writeFile(const QByteArray& bytes) {
        QDir().mkpath(dir_.filePath("PlateReader"));
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir_;
};

TEST_F(SettingsStoreTest, FiveKeysSurviveARestart) {
    {
        ui_qt::QtSettingsStore store;
        EXPECT_EQ(store.fileName(), file());
        EXPECT_FALSE(store.stringForKey(core::kStoredMeasureWL));
        store.setString(core::kStoredMeasureWL, "405");
        store.setString(core::kStoredRefWL, "---");
        store.setString(core::kStoredShakeMode, "medium");
        store.setString(core::kStoredShakeTime, " 5");
        store.setInteger(core::kCalibOnStart, 1);
    }
    ui_qt::QtSettingsStore again;
    EXPECT_EQ(again.stringForKey(core::kStoredMeasureWL), "405");
    EXPECT_EQ(again.stringForKey(core::kStoredRefWL), "---");
    EXPECT_EQ(again.stringForKey(core::kStoredShakeMode), "medium");
    EXPECT_EQ(again.stringForKey(core::kStoredShakeTime), " 5");
    // The integer also answers the presence test as its decimal text.
    EXPECT_EQ(again.stringForKey(core::kCalibOnStart), "1");
    EXPECT_EQ(again.integerForKey(core::kCalibOnStart), 1);
}

TEST_F(SettingsStoreTest, DamagedFileCountsAsAbsent) {
    static const char binary[] = "\x00\xff\xfe garbage \x01\x02";
    const QByteArray cases[] = {
        QByteArray(binary, sizeof binary - 1),
        "[General]\ncalibOnStart=yes\nstored%20Measure%20WL=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5)\n",
        "[General]\ncalibOnStart=1, 2\n",
    };
    for (const QByteArray& bytes : cases) {
        writeFile(bytes);
        ui_qt::QtSettingsStore store;
        EXPECT_FALSE(store.integerForKey(core::kCalibOnStart)) << bytes.constData();
        EXPECT_FALSE(store.stringForKey(core::kStoredMeasureWL));
        // Still usable afterwards.
        store.setString(core::kStoredShakeTime, "30");
        EXPECT_EQ(store.stringForKey(core::kStoredShakeTime), "30");
    }
}
