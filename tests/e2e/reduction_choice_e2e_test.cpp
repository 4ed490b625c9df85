// The curve model chosen in the results window of the real program is kept
// in the settings file and is the model of the next program's reads.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "e2e/e2e_checks.h"

using namespace e2e;

namespace {

// A read at 450 nm with the saved layout "ELISA", shown in the results window.
void readWithLayout(Application& app) {
    // An ASSERT only leaves this function, not the test that called it, so callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0", 30s));
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("set WaveLengthDropButton 450"), "ok");
    ASSERT_EQ(app.request("set ReferenceWLbutton ---"), "ok");
    ASSERT_EQ(app.request("set shakingMode ---"), "ok");
    ASSERT_EQ(app.request("set layoutChoice ELISA"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    // The model can be chosen only once results are shown, so this wait covers the whole read,
    // hence the longer limit.
    ASSERT_TRUE(app.waitForAnswer("state curveModel", "enabled=1 visible=1 checked=0", 60s));
}

TEST(EndToEndReductionChoice, TheCurveModelChosenIsKeptForTheNextProgram) {
    Scratch scratch;
    const QString config = scratch.path("config"), data = scratch.path("data");
    ASSERT_TRUE(QDir().mkpath(data + "/PlateReader/layouts"));
    QFile layout(data + "/PlateReader/layouts/ELISA.csv");
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    // Five standards, each half the one before (100, 50, 25, 12.5, 6.25), with a blank and one
    // sample, give the program a curve to fit. The file's name without its ending is the layout's
    // title in the set-up window.
    layout.write("well,type,group,concentration\nA1,blank,,\nB1,standard,S1,100\nC1,standard,S2,50\n"
                 "D1,standard,S3,25\nE1,standard,S4,12.5\nF1,standard,S5,6.25\nA2,sample,P1,\n");
    layout.close();
    Simulator sim(scratch.path("reader"));
    ASSERT_TRUE(sim.started());
    {
        // The inner block ends the first program before the file is read and before the second one
        // needs the same port.
        Application app({.ports = {sim.link()}, .configHome = config, .dataHome = data});
        ASSERT_NO_FATAL_FAILURE(readWithLayout(app));
        EXPECT_EQ(app.request("text curveModel"), "Automatic");
        ASSERT_EQ(app.request("set curveModel linear"), "ok");
        EXPECT_TRUE(app.waitFor("text reductionSummary",
                                [](const std::string& s) { return s.find("LINEAR") != std::string::npos; }))
            << app.request("text reductionSummary");
        ASSERT_EQ(app.request("close window"), "ok");
        ASSERT_EQ(app.waitForExit(), 0);
    }
    QFile settings(config + "/PlateReader/PlateReader.conf");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // QSettings escapes the space in a key as %20 in its INI files, so the key "curve model"
    // appears in this form.
    EXPECT_TRUE(settings.readAll().contains("curve%20model=linear"));

    Application again({.ports = {sim.link()}, .configHome = config, .dataHome = data});
    // The second program makes a read of its own with the same folders; nothing chooses a model in
    // this run, so "Linear" can only come from the file.
    ASSERT_NO_FATAL_FAILURE(readWithLayout(again));
    EXPECT_EQ(again.request("text curveModel"), "Linear");
    ASSERT_EQ(again.request("close window"), "ok");
    EXPECT_EQ(again.waitForExit(), 0);
}

}  // namespace
