/*
 * Compares number formatting against tables of exact expected strings, streaming the input into
 * each failure so that the broken row is named. The cell tests expect six characters, with a blank
 * or a minus in front, from either one text field or two whole numbers in thousandths. One test
 * switches the process-wide numeric locale and puts it back, because the locale would otherwise
 * leak into later tests.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "protocol/number_text.h"

using protocol::dualCellText;
using protocol::numberText;
using protocol::singleCellText;

TEST(NumberText, FollowsPercentGWithPointZero) {
    // Plain %g would give "1" for 1.0f, so ".0" is added; texts with an exponent, "nan" and "inf"
    // stay without it.
    const struct { float value; const char* text; } cases[] = {
        {1.0f, "1.0"},     {0.0f, "0.0"},       {-0.0f, "-0.0"},  {1.234f, "1.234"},
        {0.5f, "0.5"},     {1234567.0f, "1.23457e+06"},          {0.0001f, "0.0001"},
        {0.00001f, "1e-05"}, {100.0f, "100.0"}, {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {std::numeric_limits<float>::infinity(), "inf"}, {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, IgnoresTheUsersLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the string it points to.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(numberText(1.234f), "1.234");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SingleCellText, FieldTable) {
    // After a minus the next character is ignored, whatever it is: "-9005" gives "-0.005".
    const struct { const char* field; const char* cell; } cases[] = {
        {"1234", " 1.234"}, {"0050", " 0.050"}, {"0000", " 0.000"}, {"1000", " 1.000"},
        {"9999", " 9.999"}, {"-x123", "-0.123"}, {"-0000", "-0.000"}, {"-9005", "-0.005"},
    };
    for (const auto& c : cases) {
        std::string cell;
        ASSERT_TRUE(singleCellText(c.field, cell)) << c.field;
        EXPECT_EQ(cell, c.cell) << c.field;
        EXPECT_EQ(cell.size(), 6u);
    }
}

TEST(SingleCellText, RefusesFieldsThatAreNotDigits) {
    for (const char* field : {"12a4", "    ", " 123", "-x12", "-x1 3", "12"}) {
        // The marker text shows that a refused field leaves the caller's string untouched.
        std::string cell = "kept";
        EXPECT_FALSE(singleCellText(field, cell)) << field;
        EXPECT_EQ(cell, "kept");
    }
}

TEST(DualCellText, DifferenceTable) {
    // Surplus digits are cut, not rounded: 9999 - (-9999) is 19998, which becomes " 19.99" and not
    // " 20.00".
    const struct { int m, f; const char* cell; } cases[] = {
        {1234, 50, " 1.184"}, {100, 300, "-0.200"}, {1001, 999, " 0.002"}, {50, 1234, "-1.184"},
        {9999, -9999, " 19.99"}, {0, 0, " 0.000"},
        // Exact difference: two rounded quotients would give 0.000999928.
        {2001, 2000, " 0.001"}, {-9999, 9999, "-19.99"}, {5, 0, " 0.005"},
    };
    for (const auto& c : cases) EXPECT_EQ(dualCellText(c.m, c.f), c.cell) << c.m << " " << c.f;
}
