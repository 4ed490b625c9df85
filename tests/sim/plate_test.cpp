// Plate files and generated plates.
#include "plate.h"
#include "elisa.h"

#include <cmath>

#include <gtest/gtest.h>

#include <string>

using namespace readersim;

namespace {

// Repeats one line n times, each with its newline, to fill a plate text up to the wanted number of
// wells.
std::string lines(int n, const std::string& line)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += line + "\n";
    return text;
}

} // namespace

TEST(PlateFile, ParsesColumnMajorWithOptionalReference)
{
    // The comment and the blank line do not count as wells: three written wells and 93 repeated
    // ones make the 96 of a plate. Lines run down column 1 first, so the third well is C1, at
    // column 0 and row 2.
    std::string text = "# A1 first\n1234 50\n\n-123\n-0 -0\n" + lines(93, "7");
    std::string error;
    const auto plate = parsePlate(text, error);
    ASSERT_TRUE(plate) << error;
    EXPECT_EQ(plate->at(0, 0), (Well{Value::of(1234), Value::of(50)}));  // A1
    // A well without a second number gets a reference of plain 0, which differs from the "-0" of
    // the next well because the sign is stored apart from the digits.
    EXPECT_EQ(plate->at(0, 1), (Well{Value::of(-123), Value::of(0)}));   // B1
    EXPECT_EQ(plate->at(0, 2), (Well{Value{true, 0}, Value{true, 0}}));  // C1: negative zeros
    EXPECT_EQ(plate->at(11, 7).measured, Value::of(7));                  // H12
    // Written back in the same format, and read back unchanged.
    const auto again = parsePlate(formatPlate(*plate), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->wells, plate->wells);
    // Writing drops the comment and the blank line and spells out the missing reference as 0. The
    // first three lines take 8, 7 and 6 characters, so the 22nd is the 7 of the fourth well.
    EXPECT_EQ(formatPlate(*plate).substr(0, 22), "1234 50\n-123 0\n-0 -0\n7");
}

TEST(PlateFile, RejectsBadFiles)
{
    // The first two texts have one well too few and one too many. The others have exactly 96
    // lines, so only their first line can cause the refusal: a value out of range, a third number,
    // a fraction or a word.
    const std::string bad[] = {
        lines(95, "1"),
        lines(97, "1"),
        "-1000\n" + lines(95, "1"),
        "10000\n" + lines(95, "1"),
        "1 -10000\n" + lines(95, "1"),
        "1 2 3\n" + lines(95, "1"),
        "1.5\n" + lines(95, "1"),
        "x\n" + lines(95, "1"),
    };
    for (const auto& text : bad) {
        std::string error;
        EXPECT_FALSE(parsePlate(text, error)) << text.substr(0, 12);
        EXPECT_FALSE(error.empty());
    }
}

TEST(GeneratedPlate, DeterministicInRangeWithNegatives)
{
    for (std::uint64_t seed : {1u, 2u, 42u, 12345u}) {
        const Plate a = generatePlate(seed);
        EXPECT_EQ(a.wells, generatePlate(seed).wells);
        bool negativeM = false, negativeF = false;
        for (const Well& w : a.wells) {
            EXPECT_GE(w.measured.asInt(), kMinMeasured);
            EXPECT_LE(w.measured.asInt(), kMaxValue);
            EXPECT_GE(w.reference.asInt(), kMinReference);
            EXPECT_LE(w.reference.asInt(), kMaxValue);
            // The sign flag is tested instead of the number, so a negative zero counts as negative
            // as well.
            negativeM = negativeM || w.measured.minus;
            negativeF = negativeF || w.reference.minus;
        }
        // For these seeds both the measured and the reference values must include a minus sign, so
        // generated plates exercise the signed fields of both readouts.
        EXPECT_TRUE(negativeM && negativeF) << seed;
        std::string error;
        const auto parsed = parsePlate(formatPlate(a), error);
        ASSERT_TRUE(parsed) << error;
        EXPECT_EQ(parsed->wells, a.wells);
    }
    EXPECT_NE(generatePlate(1).wells, generatePlate(2).wells);
}

// The ELISA plate: every well as its documented concentration gives it.
TEST(ElisaPlate, FollowsTheDocumentedCurve)
{
    const Plate plate = elisaPlate();
    // A four-parameter curve from 0.02 to 3.2 with its midpoint at 20, on top of a 0.090
    // background, in thousandths. At concentration 20 it gives 0.090 + 3.2 - 3.18 / 2 = 1.700, so
    // 1700 counts.
    auto counts = [](double concentration) {
        return static_cast<int>(std::lround((0.090 + 3.2 + (0.02 - 3.2) / (1 + std::pow(concentration / 20, 1.1))) * 1000));
    };
    EXPECT_EQ(plate.at(0, 0), (Well{Value::of(counts(200)), Value::of(40)}));      // A1: the top standard
    // Halving 200 seven times gives 1.5625, which fits one twofold step for each row from A to H.
    EXPECT_EQ(plate.at(1, 7), (Well{Value::of(counts(1.5625)), Value::of(40)}));   // H2: the lowest
    EXPECT_EQ(plate.at(2, 0), plate.at(3, 0));                                     // A3, A4: sample 1 in duplicate
    EXPECT_EQ(plate.at(2, 0).measured, Value::of(counts(2.0)));
    EXPECT_EQ(plate.at(9, 7).measured, Value::of(counts(150)));                    // H10: sample 32
    EXPECT_EQ(plate.at(10, 2).measured, Value::of(counts(40)));                    // C11: the high control
    // A blank has the background alone, 90 counts; the curve at concentration 0 would give 110.
    EXPECT_EQ(plate.at(11, 3), (Well{Value::of(90), Value::of(40)}));              // D12: a blank
    EXPECT_EQ(plate.at(11, 4), Well{});                                            // E12: no liquid
}
