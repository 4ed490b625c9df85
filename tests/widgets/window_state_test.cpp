// Window places across runs: kept in a file of their own, and a window that
// would open off every screen comes back onto one.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include "ui_qt/windows/window_state.h"

namespace {

// Checks that window places survive a restart and that an unreachable place is pulled back onto a
// screen. A table of frames is run through the pure placement function against a fixed screen
// layout. The fixture tests then use real widgets and an INI file in a temporary directory, where
// a second settings object on the same path stands in for the next run.
struct Placement {
    const char* name;
    QRect frame;
    QRect expected;
};

// Two screens side by side, the second one higher.
const QList<QRect> kScreens{QRect(0, 0, 1920, 1080), QRect(1920, -200, 1280, 1024)};

TEST(WindowPlacement, OnScreenStaysOffScreenComesBack) {
    // A frame touching neither screen goes to the first in the list, each axis clamped on its own:
    // x 5000 becomes 1920 - 600 = 1320 while y stays 100. The frame at 1880 overlaps both screens
    // and stays, though neither holds it whole. Only the oversized frame changes size, cut to 1920
    // by 1080.
    const Placement cases[] = {
        {"on the first screen", QRect(100, 100, 600, 400), QRect(100, 100, 600, 400)},
        {"on the second screen", QRect(2000, -150, 600, 400), QRect(2000, -150, 600, 400)},
        {"mostly off, a grip left", QRect(1880, 500, 600, 400), QRect(1880, 500, 600, 400)},
        {"far right of both", QRect(5000, 100, 600, 400), QRect(1320, 100, 600, 400)},
        {"left of every screen", QRect(-3000, 300, 600, 400), QRect(0, 300, 600, 400)},
        {"title bar above the screen", QRect(100, -500, 600, 400), QRect(100, 0, 600, 400)},
        {"larger than the screen", QRect(-4000, -4000, 2500, 1500), QRect(0, 0, 1920, 1080)},
        {"a screen unplugged", QRect(3300, 100, 600, 400), QRect(1320, 100, 600, 400)},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui_qt::placedOnScreen(c.frame, kScreens), c.expected);
    }
}

struct WindowStatesTest : ::testing::Test {
    // Each test gets a new fixture, so no test sees another's saved places.
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("WindowState.conf")); }
    std::unique_ptr<QSettings> settings() const { return std::make_unique<QSettings>(file(), QSettings::IniFormat); }
};

TEST_F(WindowStatesTest, SizeAndPlaceComeBackInTheNextRun) {
    {
        // Leaving this scope ends the first run: the window goes before the states object, and the
        // file is read only afterwards.
        ui_qt::WindowStates states(settings());
        QWidget window;
        states.keep(&window, QStringLiteral("results"));
        window.resize(420, 330);
        window.move(40, 60);
        window.show();
        window.hide();   // closing the window keeps its place
    }
    QSettings written(file(), QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("results/size")).toSize(), QSize(420, 330));
    EXPECT_EQ(written.allKeys(), (QStringList{QStringLiteral("results/position"), QStringLiteral("results/size")}));

    ui_qt::WindowStates states(settings());
    QWidget window;
    states.keep(&window, QStringLiteral("results"));
    EXPECT_EQ(window.size(), QSize(420, 330));
    // Compared with the stored point, not with (40, 60), so the test does not depend on where the
    // platform really put the window.
    EXPECT_EQ(window.pos(), written.value(QStringLiteral("results/position")).toPoint());
}

TEST_F(WindowStatesTest, APlaceOffEveryScreenOpensOnTheScreen) {
    {
        // The scope destroys this object, which writes its pending changes before the states
        // object opens the file.
        QSettings s(file(), QSettings::IniFormat);
        s.setValue(QStringLiteral("main/position"), QPoint(-20000, 15000));
        s.setValue(QStringLiteral("main/size"), QSize(300, 200));
    }
    ui_qt::WindowStates states(settings());
    QWidget window;
    states.keep(&window, QStringLiteral("main"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(QRect(window.pos(), window.size()))) << window.pos().x() << "," << window.pos().y();
    EXPECT_EQ(window.size(), QSize(300, 200));
}

TEST_F(WindowStatesTest, NothingKeptLeavesTheWindowAsBuilt) {
    ui_qt::WindowStates states(settings());
    QWidget window;
    window.resize(123, 77);
    const QPoint before = window.pos();
    states.keep(&window, QStringLiteral("setup"));
    EXPECT_EQ(window.size(), QSize(123, 77));
    EXPECT_EQ(window.pos(), before);
}

}  // namespace
