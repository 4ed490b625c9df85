// The menu bar and the window places in the running program, against the
// simulated reader.
#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QSettings>
#include <QSize>

#include "e2e/fault_tour_fixture.h"

namespace fault_tour {
namespace {

// Help > About in the running program names the port the reader was found
// on; the menu is disabled while a measurement runs, as the buttons are.
class MenuEndToEnd : public FaultTour {};

TEST_F(MenuEndToEnd, AboutNamesTheReadersPortAndMeasureFollowsItsButton) {
    e2e::Simulator& reader = startReader();
    startProgram({&reader});
    ASSERT_NO_FATAL_FAILURE(waitForFilters());
    ASSERT_EQ(program().request("trigger aboutAction"), "ok");
    ASSERT_TRUE(program().waitFor("text aboutPort", [](const std::string& t) { return t.rfind("Reader: ", 0) == 0; },
                                  patience(10s)));
    const std::string port = text("aboutPort");
    EXPECT_EQ(port, "Reader: " + QFileInfo(reader.link()).fileName().toStdString());

    ASSERT_EQ(program().request("trigger measureAction"), "ok");
    ASSERT_TRUE(program().waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0", patience(20s)));
    // The idle buttons are off while the set-up is open, and so is the menu.
    EXPECT_EQ(program().request("trigger measureAction"), "disabled");
    EXPECT_EQ(program().request("trigger loadAction"), "disabled");
    ASSERT_EQ(program().request("click cancelButton"), "ok");
    ASSERT_NO_FATAL_FAILURE(waitUntilIdle());
    EXPECT_EQ(program().request("trigger loadAction"), "ok");
    ASSERT_TRUE(program().waitForAnswer("panel", "open", patience(10s)));
    ASSERT_EQ(program().request("dismiss"), "ok");
}

}  // namespace
}  // namespace fault_tour

namespace fault_tour {
namespace {

// Window places across restarts of the real program.
class WindowPlaces : public FaultTour {
protected:
    e2e::Application& startWith(const QString& configHome) {
        e2e::Simulator& reader = startReader();
        e2e::Application::Options options;
        options.ports << reader.link();
        options.configHome = configHome;
        program_ = std::make_unique<e2e::Application>(options);
        return *program_;
    }
    void quit() {
        ASSERT_EQ(program().request("close window"), "ok");
        EXPECT_EQ(program().waitForExit(patience(20s)), 0);
        devices_.clear();   // the next run gets a reader of its own
    }
};

TEST_F(WindowPlaces, KeptAcrossARestartAndBroughtBackOnScreen) {
    const QString config = QString::fromStdString(path("config"));
    ASSERT_TRUE(QDir().mkpath(config + "/PlateReader"));
    {
        QSettings kept(config + "/PlateReader/WindowState.conf", QSettings::IniFormat);
        kept.setValue("main/position", QPoint(40, 30));
        kept.setValue("main/size", QSize(620, 260));
    }
    startWith(config);
    ASSERT_NO_FATAL_FAILURE(waitForFilters());
    EXPECT_EQ(program().request("geometry MeasureButton"), "40,30 620x260");
    quit();

    // The place as the program left it; then a monitor that is gone.
    QSettings left(config + "/PlateReader/WindowState.conf", QSettings::IniFormat);
    EXPECT_EQ(left.value("main/size").toSize(), QSize(620, 260));
    EXPECT_EQ(left.value("main/position").toPoint(), QPoint(40, 30));
    left.setValue("main/position", QPoint(-6000, 4000));
    left.sync();
    // The reader's own settings file holds none of these keys.
    QSettings reader(config + "/PlateReader/PlateReader.conf", QSettings::IniFormat);
    for (const QString& key : reader.allKeys()) EXPECT_FALSE(key.startsWith("main/")) << key.toStdString();

    startWith(config);
    ASSERT_NO_FATAL_FAILURE(waitForFilters());
    const auto parts = e2e::split(program().request("geometry MeasureButton"), ' ');
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1], "620x260");
    const auto at = e2e::split(parts[0], ',');
    ASSERT_EQ(at.size(), 2u);
    EXPECT_GE(std::stoi(at[0]), 0);
    EXPECT_GE(std::stoi(at[1]), 0);
    EXPECT_LT(std::stoi(at[0]), 800 - 48);   // the offscreen platform's screen
    EXPECT_LT(std::stoi(at[1]), 600 - 48);
    quit();
}

}  // namespace
}  // namespace fault_tour
