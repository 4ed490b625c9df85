// Cutting a text into its fields: the size limits and characters beyond ASCII.
#include <gtest/gtest.h>

#include "fakes.h"
#include "results/result_file.h"
#include "results/result_text.h"

namespace results_test {
namespace {

TEST(ResultFile, AcceptsFromTheLastFieldsEndUpToSixtyFourKibibytes) {
    const std::string text = results::composeResultText(sampleTexts(), ' ');
    const struct {
        std::string bytes;
        bool accepted;
    } cases[] = {
        {text.substr(0, 727), false},
        {text.substr(0, 728), true},
        {text + std::string(65536 - text.size(), ' '), true},
        {text + std::string(65537 - text.size(), ' '), false},
    };
    for (const auto& c : cases) {
        const auto parsed = results::parseResultFile(c.bytes);
        EXPECT_EQ(parsed.texts.has_value(), c.accepted) << c.bytes.size() << " bytes";
        EXPECT_EQ(parsed.refusal.empty(), c.accepted) << c.bytes.size() << " bytes";
        if (parsed.texts) {
            EXPECT_EQ(parsed.texts->refFilter, kSampleReference);
        }
    }
}

// Positions count UTF-16 code units: a character beyond ASCII takes one unit
// (two for one outside the Basic Multilingual Plane) however many bytes.
TEST(ResultFile, PositionsCountUtf16CodeUnits) {
    const struct {
        std::string a1;          // written into A1
        std::string expectA1;    // read back from A1
        std::string expectA2;    // read back from A2
    } cases[] = {
        {"\u00B51.234", "\u00B51.234", sampleCell(0, 1)},          // µ: 2 bytes, 1 unit
        {"\u20AC1.234", "\u20AC1.234", sampleCell(0, 1)},          // €: 3 bytes, 1 unit
        {"\U0001F6001.23", "\U0001F6001.23", sampleCell(0, 1)},    // 4 bytes, 2 units
        // A cut through a surrogate pair leaves halves, each read as U+FFFD.
        {"1.234\U0001F600", "1.234\uFFFD", " " + sampleCell(0, 1).substr(0, 5)},
        {"1.2345\U0001F600", "1.2345", "\uFFFD " + sampleCell(0, 1).substr(0, 4)},
    };
    for (const auto& c : cases) {
        auto texts = sampleTexts();
        texts.cells[0][0] = c.a1;
        const auto parsed = results::parseResultFile(results::composeResultText(texts, ' '));
        ASSERT_TRUE(parsed.texts) << parsed.refusal;
        EXPECT_EQ(parsed.texts->cells[0][0], c.expectA1);
        EXPECT_EQ(parsed.texts->cells[0][1], c.expectA2);
    }
}

TEST(ResultFile, AByteOrderMarkIsAnOrdinaryCharacter) {
    const auto parsed = results::parseResultFile("\xEF\xBB\xBF" + results::composeResultText(sampleTexts(), ' '));
    ASSERT_TRUE(parsed.texts);
    EXPECT_EQ(parsed.texts->cells[0][0], "\uFEFF" + sampleCell(0, 0).substr(0, 5));
}

TEST(ResultFile, RefusesMalformedUtf8) {
    const std::string text = results::composeResultText(sampleTexts(), ' ');
    for (const std::string bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\xFF"}) {
        const auto parsed = results::parseResultFile(text + bad);
        EXPECT_FALSE(parsed.texts);
        EXPECT_EQ(parsed.refusal, "The file is not UTF-8 text.");
    }
}

}  // namespace
}  // namespace results_test
