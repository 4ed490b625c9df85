// The menu bar in the running program against the simulated reader.
#include <QFileInfo>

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
