#include <gtest/gtest.h>

#include <QFile>

#include "support/e2e.h"

using namespace e2e;

namespace {
// The cell text a plate value gives in a single-filter read-out.
std::vector<std::vector<int>> readPlate(const QString& path) {
    std::vector<std::vector<int>> wells;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return wells;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
        std::vector<int> values;
        for (const QByteArray& v : line.simplified().split(' ')) values.push_back(v.toInt());
        if (values.size() == 1) values.push_back(0);
        wells.push_back(values);
    }
    return wells;
}

std::string singleCellText(int m) {
    char text[16];
    if (m < 0)
        std::snprintf(text, sizeof text, "-0.%03d", -m);
    else
        std::snprintf(text, sizeof text, " %d.%03d", m / 1000, m % 1000);
    return text;
}

void measureSingle(Application& app, const std::string& filter) {
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    EXPECT_EQ(app.request("set WaveLengthDropButton " + filter), "ok");
    EXPECT_EQ(app.request("set ReferenceWLbutton ---"), "ok");
    EXPECT_EQ(app.request("set shakingMode ---"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    ASSERT_TRUE(app.waitForAnswer("text MeasFilter", "Filter: " + filter, 30s));
}
}  // namespace

TEST(EndToEnd, StartUpThenSingleAndDualMeasurement) {
    Scratch scratch;
    const QString plateFile = scratch.path("plate.txt");
    Simulator sim(scratch.path("reader"), {"--seed", "7", "--write-plate", plateFile});
    ASSERT_TRUE(sim.started());
    Application app({{sim.link()}});

    ASSERT_TRUE(app.waitForAnswer("text WL4button", "620nm"));
    EXPECT_EQ(app.request("text WL5button"), "-");
    EXPECT_EQ(app.request("items ReferenceWLbutton"), "---\t405\t450\t492\t620");

    // Single filter, no shaking.
    measureSingle(app, "450");
    EXPECT_EQ(app.request("text RefFilter"), "Reference: ---");

    const auto plate = readPlate(plateFile);
    ASSERT_EQ(plate.size(), 96u);
    auto grid = app.grid();
    ASSERT_EQ(grid.size(), 96u);
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(grid[static_cast<size_t>(r * 12 + c)], singleCellText(plate[static_cast<size_t>(c * 8 + r)][0]))
                << "row " << r << " column " << c + 1;
    EXPECT_TRUE(sim.waitForCommand("OD", 10s, 2));

    // Dual filter with shaking.
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    EXPECT_EQ(app.request("set WaveLengthDropButton 405"), "ok");
    EXPECT_EQ(app.request("set ReferenceWLbutton 620"), "ok");
    EXPECT_EQ(app.request("set shakingMode medium"), "ok");
    EXPECT_EQ(app.request("set shakingTime 5"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    ASSERT_TRUE(app.waitForAnswer("text RefFilter", "Reference: 620", 30s));
    EXPECT_TRUE(sim.waitForCommand("SPcy005in2"));
    EXPECT_TRUE(sim.waitForCommand("MDaf405bf620"));
    grid = app.grid();
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 8; ++r) {
            const int d = plate[static_cast<size_t>(c * 8 + r)][0] - plate[static_cast<size_t>(c * 8 + r)][1];
            char text[32];
            std::snprintf(text, sizeof text, "%s%d.%03d", d < 0 ? "-" : " ", std::abs(d) / 1000, std::abs(d) % 1000);
            std::string expected = text;
            expected = expected.substr(0, 6);
            // Values of 10 and more lose their last digit to the width.
            EXPECT_EQ(grid[static_cast<size_t>(r * 12 + c)], expected) << "row " << r << " column " << c + 1;
        }

    // Closing the main window ends the run without the reader alert.
    ASSERT_EQ(app.request("close window"), "ok");
    EXPECT_EQ(app.waitForExit(), 0);
    for (const auto& line : app.lines()) EXPECT_EQ(line.find("No Reader found"), std::string::npos);
}

// Every probe answered "er18" leaves that text in the buffer ahead of the
// filter replies and the read-out, which arrive in 7-byte pieces.
TEST(EndToEnd, StaleProbeFaultAndSmallPiecesDecodeTheSame) {
    Scratch scratch;
    const QString plateFile = scratch.path("plate.txt");
    Simulator sim(scratch.path("reader"), {"--seed", "11", "--write-plate", plateFile, "--fault", "RS=er18", "--chunk", "7"});
    ASSERT_TRUE(sim.started());
    Application app({{sim.link()}});
    ASSERT_TRUE(app.waitForAnswer("text WL3button", "492nm"));
    EXPECT_EQ(app.request("items WaveLengthDropButton"), "405\t450\t492\t620");
    measureSingle(app, "620");
    const auto plate = readPlate(plateFile);
    ASSERT_EQ(plate.size(), 96u);
    const auto grid = app.grid();
    ASSERT_EQ(grid.size(), 96u);
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(grid[static_cast<size_t>(r * 12 + c)], singleCellText(plate[static_cast<size_t>(c * 8 + r)][0]));
    EXPECT_EQ(app.request("alert"), "none");
}
