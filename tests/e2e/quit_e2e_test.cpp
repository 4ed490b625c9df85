// Ending the run as an operator does: the program ends at once with status 0
// and never stops at the "No Reader found" alert, which would hold it open.
#include <gtest/gtest.h>

#include "e2e/e2e_checks.h"

using namespace e2e;

struct QuitCase {
    const char* title;
    const char* request;   // what the operator does
    const char* personality;  // of the one device
};

void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.title; }

class EndToEndQuit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(EndToEndQuit, EndsWithStatusZeroAndNoAlert) {
    Scratch scratch;
    Simulator device(scratch.path("device"), {"--personality", GetParam().personality});
    ASSERT_TRUE(device.started());
    Application app({.ports = {device.link()}});
    const bool reader = std::string(GetParam().personality) == "reader";
    if (reader)
        ASSERT_TRUE(app.waitForAnswer("text WL4button", "620nm", 30s));
    else
        ASSERT_EQ(app.request("alert"), "none");  // still searching

    ASSERT_EQ(app.request(GetParam().request), "ok");
    EXPECT_EQ(app.waitForExit(), 0);
    EXPECT_TRUE(waitForEvent(device, "HANGUP"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndToEndQuit,
    ::testing::Values(QuitCase{"CloseTheWindowWithTheReader", "close window", "reader"},
                      QuitCase{"CtrlQWithTheReader", "key window Ctrl+Q", "reader"},
                      QuitCase{"CloseTheWindowWhileSearching", "close window", "silent"},
                      QuitCase{"CtrlQWhileSearching", "key window Ctrl+Q", "silent"}),
    [](const auto& info) { return std::string(info.param.title); });
