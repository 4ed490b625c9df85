// The layout chosen in the set-up window goes with every read of the run,
// is remembered under its own key like the other choices, and changes
// nothing on the serial line.
#include <gtest/gtest.h>

#include "core/settings_store.h"
#include "support/controller_fixture.h"
#include "support/readout_builder.h"

namespace {

using testing_support::ControllerFixture;

const char* kLayout = "well,type,group,concentration\nA1,blank,,\nA2,standard,S1,100\n";

class LayoutRun : public ControllerFixture {
protected:
    void SetUp() override {
        start(1);
        adopt();
        reportFilters();
        ASSERT_EQ(services.layouts.save("ELISA", kLayout), "");
        windows.layoutChoice.addItem("ELISA");
        controller->addReadOutObserver([this](core::ReadOut& read) { reads.push_back(read); });
    }
    // One read with the layout pop-up at `choice`; the commands on the wire.
    std::vector<std::string> measure(const std::string& choice) {
        controller->Measure();
        reply("RIer00da8\r");
        const auto titles = windows.layoutChoice.itemTitles();
        for (size_t i = 0; i < titles.size(); ++i)
            if (titles[i] == choice) windows.layoutChoice.selectIndex(static_cast<int>(i));
        controller->doit();
        reply("YIer00\r");
        reply("MNer00\r");
        testing_support::PlateFields f;
        for (auto& column : f.single)
            for (auto& field : column) field = "0250";
        reply(testing_support::singleReadout(f));
        return sent();
    }
    std::vector<core::ReadOut> reads;
};

TEST_F(LayoutRun, TheChosenLayoutGoesWithTheReadAndIsRemembered) {
    sent();
    const auto withLayout = measure("ELISA");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].layout, kLayout);
    EXPECT_EQ(controller->shownReadOut().layout, kLayout);
    EXPECT_EQ(MyVariables::settings().stringForKey(core::kStoredLayout), "ELISA");

    // The next set-up starts from it; "None" gives a read without one.
    windows.layoutChoice.selectIndex(0);
    controller->Measure();
    EXPECT_EQ(windows.layoutChoice.selectedTitle(), "ELISA");
    controller->cancelButton();
    sent();
    const auto without = measure("");
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1].layout, "");
    EXPECT_EQ(MyVariables::settings().stringForKey(core::kStoredLayout), "");
    EXPECT_EQ(withLayout, without);   // the same bytes on the wire
}

}  // namespace
