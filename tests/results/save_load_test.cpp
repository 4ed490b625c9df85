// Saving and loading through the result actions, with real files.
#include <QDir>
#include <gtest/gtest.h>

#include "fixture.h"
#include "results/result_file.h"
#include "results/result_text.h"

namespace results_test {
namespace {

// Collects the pieces that end in a CR. Anything after the last CR is dropped, so "a\rb" gives
// only "a", and a file whose last byte is a CR gives no empty extra line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1)
        lines.push_back(text.substr(start, cr - start));
    return lines;
}

class SaveLoad : public ResultsFixture {
protected:
    // Overwrites every loaded field with a marker that the sample never holds, so a field that a
    // later load skips shows up as "x" or "?" instead of passing with its old text.
    void wipe() {
        for (auto& row : windows.wells)
            for (auto& cell : row) cell.setText("x");
        windows.Date.setText("?");
        windows.MeasFilter.setText("?");
        windows.RefFilter.setText("?");
    }
    void expectSample() {
        for (int r = 0; r < core::kRows; ++r)
            for (int c = 0; c < core::kColumns; ++c)
                EXPECT_EQ(cell(r, c).text(), sampleCell(r, c)) << core::wellName(r, c);
        EXPECT_EQ(windows.Date.text(), kSampleDate);
        EXPECT_EQ(windows.MeasFilter.text(), kSampleFilter);
        EXPECT_EQ(windows.RefFilter.text(), kSampleReference);
    }
    // Loads `text` and expects every field to be what stands at its position.
    void expectCutAtFixedPositions(const std::string& text) {
        // The text goes through a real file and the load action, so the comparison below covers
        // reading as well as cutting. A failed ASSERT here leaves only this helper; the calling
        // test goes on.
        writeFile(path("shifted.txt"), text);
        load(path("shifted.txt"));
        ASSERT_TRUE(alerts().empty());
        for (int r = 0; r < core::kRows; ++r)
            for (int c = 0; c < core::kColumns; ++c)
                EXPECT_EQ(cell(r, c).text(), text.substr(results::cellPosition(r, c), 6))
                    << core::wellName(r, c);
        // The offsets follow from the layout: eight rows of 84 characters and a CR fill 0 to 679,
        // and the blank line's CR is at 680. The date takes 681 to 700, the measurement filter 702
        // to 712 and the reference filter 714 to 727, each followed by its CR.
        EXPECT_EQ(windows.Date.text(), text.substr(681, 20));
        EXPECT_EQ(windows.MeasFilter.text(), text.substr(702, 11));
        EXPECT_EQ(windows.RefFilter.text(), text.substr(714, 14));
    }
};

TEST_F(SaveLoad, RoundTripKeepsEveryFieldAtItsFixedPosition) {
    fillSample();
    save(path("Measurement.txt"));
    ASSERT_EQ(services.panels.begun.size(), 1u);
    EXPECT_EQ(services.panels.begun[0].kind, ui_memory::MemoryPanels::Kind::Save);
    EXPECT_EQ(services.panels.begun[0].proposedName, "Measurement.txt");

    const std::string bytes = readFile(path("Measurement.txt"));
    // 8 × 85 for the rows, 1 for the blank line, then 21, 12 and 15 for the date and the two
    // filters with their CRs: 680 + 1 + 48 = 729.
    ASSERT_EQ(bytes.size(), 729u);
    EXPECT_EQ(bytes.back(), '\r');
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    EXPECT_EQ(bytes.find('\t'), std::string::npos);
    const auto lines = linesOf(bytes);
    ASSERT_EQ(lines.size(), 12u);
    for (int r = 0; r < core::kRows; ++r) {
        // Twelve cells of six characters, each followed by the separator, the last one too: 12 × 7
        // = 84.
        EXPECT_EQ(lines[static_cast<size_t>(r)].size(), 84u);
        EXPECT_EQ(lines[static_cast<size_t>(r)].back(), ' ');
        for (int c = 0; c < core::kColumns; ++c)
            EXPECT_EQ(bytes.substr(results::cellPosition(r, c), 6), sampleCell(r, c));
    }
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], kSampleDate);
    EXPECT_EQ(lines[10], kSampleFilter);
    EXPECT_EQ(lines[11], kSampleReference);

    wipe();
    load(path("Measurement.txt"));
    EXPECT_TRUE(alerts().empty());
    expectSample();
}

TEST_F(SaveLoad, SaveWritesTheTextTakenWhenTheButtonWasPressed) {
    fillSample();
    // Only opens the panel. The text must already be composed here, because the reading changes
    // before the path is chosen.
    results::saveData(context());
    shown.well(0, 0).text = " 9.999";   // a measurement arrives while the panel is open
    ASSERT_TRUE(services.panels.choose(path("snapshot.txt")));
    EXPECT_EQ(readFile(path("snapshot.txt")).substr(0, 6), sampleCell(0, 0));
}

TEST_F(SaveLoad, SaveReplacesAnExistingFile) {
    // The old file is far longer than the 729 bytes of the sample, so a save that wrote over it
    // without cutting it would leave a tail of 'o'.
    writeFile(path("Measurement.txt"), std::string(5000, 'o'));
    fillSample();
    save(path("Measurement.txt"));
    EXPECT_EQ(readFile(path("Measurement.txt")), sampleText());
    EXPECT_TRUE(alerts().empty());
}

TEST_F(SaveLoad, EmptyGridSavesEightRowsOfTwelveBlanks) {
    save(path("empty.txt"));
    std::string expected;
    // An empty cell is not padded to six characters; only its separator remains. That makes 13
    // bytes a row and, with the four CRs of the blank line, date and filters, 8 × 13 + 4 = 108 in
    // all.
    for (int r = 0; r < core::kRows; ++r) expected += std::string(12, ' ') + "\r";
    expected += "\r\r\r\r";
    EXPECT_EQ(readFile(path("empty.txt")), expected);
}

TEST_F(SaveLoad, CancelledPanelsChangeNothing) {
    fillSample();
    results::saveData(context());
    ASSERT_TRUE(services.panels.cancel());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    // The markers make an untouched grid visible: after the cancelled load A1 must still read "x".
    wipe();
    results::loadData(context());
    ASSERT_TRUE(services.panels.cancel());
    EXPECT_EQ(cell(0, 0).text(), "x");
    EXPECT_FALSE(windows.measurement.isVisible());
    EXPECT_TRUE(alerts().empty());
}

TEST_F(SaveLoad, CarriageReturnPlusLineFeedShiftsTheFieldsFromTheSecondLineOn) {
    fillSample();
    std::string text = results::buildResultText(shown, ' ');
    std::string crlf;
    // Each of the 12 CRs gains an LF, so 729 bytes become 741. Row A ends before the first LF and
    // still reads correctly, row B starts one character late, and the date has moved nine places,
    // from 681 to 690.
    for (char ch : text) crlf += ch == '\r' ? std::string("\r\n") : std::string(1, ch);

    expectCutAtFixedPositions(crlf);
    EXPECT_EQ(cell(0, 11).text(), sampleCell(0, 11));
    EXPECT_EQ(cell(1, 0).text(), "\n" + sampleCell(1, 0).substr(0, 5));
    EXPECT_NE(windows.Date.text(), kSampleDate);
}

TEST_F(SaveLoad, ACellOfOtherWidthShiftsEveryLaterField) {
    fillSample();
    // Nine characters where six are expected push everything after A1 three places on. A2 is still
    // cut at position 7, which now holds the last two zeros of A1, the separator and the first
    // three characters of A2.
    shown.well(0, 0).text = "1.5000000";
    save(path("wide.txt"));
    expectCutAtFixedPositions(readFile(path("wide.txt")));
    EXPECT_EQ(cell(0, 0).text(), "1.5000");
    EXPECT_EQ(cell(0, 1).text(), "00 " + sampleCell(0, 1).substr(0, 3));
}

TEST_F(SaveLoad, LoadShowsTheWindowTitledWithTheFileName) {
    fillSample();
    save(path("plate 7.result.txt"));
    EXPECT_EQ(windows.measurement.title(), "plate 7.result.txt") << "saving titles the window too";
    // Saving has already set this title, so title and visibility are reset to prove that the load
    // sets both itself.
    windows.measurement.setTitle("Results");
    windows.measurement.setVisible(false);
    load(path("plate 7.result.txt"));
    EXPECT_TRUE(windows.measurement.isVisible());
    EXPECT_EQ(windows.measurement.title(), "plate 7.result.txt");
}

TEST(SaveLoadWithoutColumnLists, SaveLoadAndCopyDoNothing) {
    ui_memory::MemoryWindows windows;
    const core::Outlets outlets = windows.outlets();
    results::PlateGrid grid;   // no reader found yet
    ui_memory::MemoryPlatform services;
    services.clipboard.text = "earlier content";
    const core::Platform platform = services.platform();
    const core::ReadOut shown;
    const results::ResultContext context{grid, outlets, platform, shown, {}};

    // With a default grid each action must return before it reaches a panel or the clipboard,
    // hence the empty call lists below as well as the unchanged clipboard text.
    results::saveData(context);
    results::loadData(context);
    results::copyToClipboard(context);
    EXPECT_TRUE(services.panels.begun.empty());
    EXPECT_TRUE(services.clipboard.calls.empty());
    EXPECT_EQ(services.clipboard.text, "earlier content");
    // The builder itself stays inside the empty lists.
    EXPECT_EQ(results::buildResultText(shown, ' ').size(), 8u * 13u + 4u);
}

}  // namespace
}  // namespace results_test
