/*
 * Checks how reply texts become filter positions, well readings and date stamps. The replies come
 * from the builder, which places fields by [column][row], while the decoded record is asked by
 * (row, column), so a mix-up of the two shows as a wrong value. Shortened and altered copies of
 * the same replies test what is refused.
 */
#include <gtest/gtest.h>

#include "protocol/decoding.h"
#include "support/readout_builder.h"

using namespace protocol;
using testing_support::PlateFields;

// Accepted are numbers of at least 8 with an optional single plus sign; 008 passes and 007 does
// not. Blanks, letters and numbers too large to hold are refused.
TEST(UsableWavelength, Rule) {
    for (const char* yes : {"405", "008", "+12", "999", "0009"}) EXPECT_TRUE(isUsableWavelength(yes)) << yes;
    for (const char* no : {"", "   ", "007", "000", "-50", "4 5", "40a", "+", "++9", "-+9", "99999999999999999999"})
        EXPECT_FALSE(isUsableWavelength(no)) << no;
}

TEST(FilterReply, FieldsCountFromTheMarker) {
    auto r = parseFilterReply(testing_support::filterReply('3', "405"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->position, 3);
    EXPECT_EQ(r->wavelength, "405");
    // A stale probe answer before the reply must not shift the fields.
    r = parseFilterReply("RSer18\r" + testing_support::filterReply('5', "620"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->position, 5);
    EXPECT_EQ(r->wavelength, "620");
}

// Positions run from 1 to 6, so 7 and 0 fall just outside. The last reply ends before its
// wavelength.
TEST(FilterReply, BadPositionOrShortReplyIsRefused) {
    EXPECT_FALSE(parseFilterReply("RLer00sf7wl405\r"));
    EXPECT_FALSE(parseFilterReply("RLer00sf0wl405\r"));
    EXPECT_FALSE(parseFilterReply("RLer00sf1w\r"));
}

namespace {
// Each field holds column * 100 + row, so a value names its own place: column 8, row 6 gives
// "0806". The few fields set afterwards cover the signs and the end of the reply.
PlateFields sample() {
    PlateFields f;
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 8; ++r) {
            const int v = c * 100 + r;
            char buf[8];
            std::snprintf(buf, sizeof buf, "%04d", v);
            f.single[c][r] = buf;
            f.measured[c][r] = buf;
            f.reference[c][r] = "0000";
        }
    f.single[11][7] = "-0123";   // the last field a single read-out can hold
    f.measured[0][1] = "-0000";  // negative zero
    f.measured[11][7] = "1234";
    f.reference[11][7] = "-0050";
    return f;
}
}  // namespace

TEST(SingleReadout, ColumnMajorFieldsIntoTheWellsWithCountsValuesAndTexts) {
    const std::string reply = testing_support::singleReadout(sample());
    const auto read = decodeSingleReadout(reply);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->well(0, 0).text, " 0.000");
    EXPECT_EQ(read->well(7, 0).text, " 0.007");
    EXPECT_EQ(read->well(6, 8).text, " 0.806");   // G9
    EXPECT_EQ(read->well(6, 8).measurement, 806);
    EXPECT_EQ(read->well(7, 11).text, "-0.123");  // H12
    EXPECT_EQ(read->well(7, 11).measurement, -123);
    EXPECT_DOUBLE_EQ(*read->well(7, 11).value, -0.123);
    EXPECT_FALSE(read->well(7, 11).reference);
    EXPECT_FALSE(read->isDual());
    EXPECT_EQ(read->raw, reply);
}

// Decoding starts at the reply's marker, so older text in front must change neither the wells nor
// the kept raw text, which begins at the marker.
TEST(SingleReadout, StaleTextBeforeTheReplyIsSkipped) {
    const auto plain = decodeSingleReadout(testing_support::singleReadout(sample()));
    const auto shifted = decodeSingleReadout(testing_support::singleReadout(sample(), "RSer18\rMNer03\r"));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(shifted);
    for (int i = 0; i < core::kWells; ++i) {
        EXPECT_EQ(plain->wells[i].text, shifted->wells[i].text);
        EXPECT_EQ(plain->wells[i].measurement, shifted->wells[i].measurement);
    }
    EXPECT_EQ(shifted->raw.substr(0, 6), "RNer00");
}

TEST(SingleReadout, ShortOrGarbledIsRefused) {
    const std::string whole = testing_support::singleReadout(sample());
    // The last field starts at 657 and needs five characters for "-0123"; 660 characters leave
    // "-01".
    EXPECT_FALSE(decodeSingleReadout(whole.substr(0, 660)));
    std::string garbled = whole;
    // Offset 21 + 216 + 12 + 1 = 250 is the second digit of column 4, row 2, turning "0402" into
    // "0x02". One bad field refuses the whole reply.
    garbled[21 + 54 * 4 + 6 * 2 + 1] = 'x';
    EXPECT_FALSE(decodeSingleReadout(garbled));
    EXPECT_FALSE(decodeSingleReadout("RNer00\r"));
}

TEST(DualReadout, DifferencesAndSigns) {
    const auto read = decodeDualReadout(testing_support::dualReadout(sample()));
    ASSERT_TRUE(read);
    // A negative zero must not reach the text as "-0.000".
    EXPECT_EQ(read->well(1, 0).text, " 0.000");   // "-0000" minus 0
    EXPECT_EQ(read->well(7, 11).text, " 1.284");  // 1234 − (−50)
    EXPECT_EQ(read->well(7, 11).measurement, 1234);
    EXPECT_EQ(read->well(7, 11).reference, -50);
    EXPECT_DOUBLE_EQ(*read->well(7, 11).value, 1.284);
    EXPECT_EQ(read->well(3, 5).text, " 0.503");
}

TEST(DualReadout, ShortIsRefused) {
    const std::string whole = testing_support::dualReadout(sample());
    // The last reference field starts at 76 + 1144 + 42 = 1262 and "-0050" ends at 1266. So 1267
    // characters are just enough, even without the closing carriage return, and 1266 lose the last
    // digit.
    EXPECT_FALSE(decodeDualReadout(whole.substr(0, 1266)));
    EXPECT_TRUE(decodeDualReadout(whole.substr(0, 1267)));
}

TEST(DateStamp, LocalTimeTwentyCharacters) {
    setenv("TZ", "UTC", 1);
    // The C library takes a changed TZ into account reliably only after tzset, so each change is
    // followed by one.
    tzset();
    const auto when = std::chrono::system_clock::from_time_t(1766059200);  // 2025-12-18 12:00:00 UTC
    EXPECT_EQ(dateStamp(when), "2025-12-18 12:00:00 ");
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    EXPECT_EQ(dateStamp(when).size(), 20u);
    // The environment is shared by all tests of the program, so the zone does not stay set.
    unsetenv("TZ");
    tzset();
}
