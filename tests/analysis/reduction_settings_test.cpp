// The reduction options kept in the settings: what the window chose reads
// back the same, and what cannot be used counts as not set.
#include <gtest/gtest.h>

#include "analysis/reduction_settings.h"

using namespace analysis;

namespace {

TEST(ReductionSettings, TheChoiceReadsBackAndNothingStoredIsTheDefault) {
    core::MemorySettingsStore store;
    const ReductionOptions none = storedReductionOptions(store);
    EXPECT_FALSE(none.model);
    EXPECT_DOUBLE_EQ(none.cvLimitPercent, 20.0);

    for (const ReductionOptions& chosen : {ReductionOptions{CurveModel::FivePL, 12.5}, ReductionOptions{CurveModel::Linear, 0.1},
                                           ReductionOptions{std::nullopt, 1000.0}, ReductionOptions{CurveModel::FourPL, 33.3}}) {
        storeReductionOptions(store, chosen);
        const ReductionOptions back = storedReductionOptions(store);
        EXPECT_EQ(back.model, chosen.model);
        EXPECT_DOUBLE_EQ(back.cvLimitPercent, chosen.cvLimitPercent);
    }
    EXPECT_EQ(store.stringForKey(core::kStoredCurveModel), "4pl");
    EXPECT_EQ(store.stringForKey(core::kStoredCvLimit), "33.3");
}

TEST(ReductionSettings, ValuesThatCannotBeUsedCountAsNotSet) {
    struct Case {
        const char* model;
        const char* limit;
    };
    for (const Case& c : {Case{"4PL", "0"}, Case{"6pl", "-5"}, Case{"", "1e3"}, Case{"linear ", "1000.5"},
                          Case{"quadratic", "20%"}, Case{"", ""}}) {
        SCOPED_TRACE(std::string(c.model) + " / " + c.limit);
        core::MemorySettingsStore store;
        store.setString(core::kStoredCurveModel, c.model);
        store.setString(core::kStoredCvLimit, c.limit);
        const ReductionOptions read = storedReductionOptions(store);
        EXPECT_FALSE(read.model);
        EXPECT_DOUBLE_EQ(read.cvLimitPercent, 20.0);
    }
    // A limit that cannot be used is not written: the one kept stays.
    core::MemorySettingsStore store;
    storeReductionOptions(store, {CurveModel::Linear, 15.0});
    storeReductionOptions(store, {CurveModel::Linear, 0.0});
    EXPECT_DOUBLE_EQ(storedReductionOptions(store).cvLimitPercent, 15.0);
}

}  // namespace
