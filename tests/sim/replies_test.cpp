// Reply formatting of the simulated reader: field offsets, value forms,
// chunking and damaged replies.
#include "replies.h"
#include "rng.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace readersim;

namespace {

// One CR, at the very end.
void expectOneFinalCr(const std::string& reply)
{
    // Stops here on an empty reply, because back() has no defined result on an empty string.
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply.back(), '\r');
    EXPECT_EQ(std::count(reply.begin(), reply.end(), '\r'), 1) << reply;
}

// A value together with the exact text its field must show, without the padding.
struct FieldCase {
    Value value;
    const char* field;
};

} // namespace

TEST(FilterReply, PositionAtOffset8AndWavelengthAt11)
{
    // An empty wavelength is padded to three blanks, the same as an explicitly blank one, so the
    // reply keeps its length. The text "007" keeps its zeros because it is not treated as a
    // number.
    const struct {
        int position;
        const char* wavelength;
        const char* reply;
    } cases[] = {
        {1, "405", "RLer00sf1wl405\r"},
        {2, "450", "RLer00sf2wl450\r"},
        {4, "620", "RLer00sf4wl620\r"},
        {5, "   ", "RLer00sf5wl   \r"},
        {6, "", "RLer00sf6wl   \r"},
        {3, "007", "RLer00sf3wl007\r"},
    };
    for (const auto& c : cases) {
        const std::string reply = filterReply(c.position, c.wavelength);
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(reply.substr(0, 6), "RLer00");
        EXPECT_EQ(reply[8], static_cast<char>('0' + c.position));
        EXPECT_EQ(reply.substr(11, 3), std::string(c.reply).substr(11, 3));
        expectOneFinalCr(reply);
    }
}

TEST(SingleReadout, EveryWellAtItsOffsetInEveryForm)
{
    // Values have four digits with leading zeros, and a minus sign goes in front as a fifth
    // character. Negative zero keeps its sign.
    const FieldCase forms[] = {
        {Value::of(1234), "1234"}, {Value::of(50), "0050"},   {Value::of(0), "0000"},
        {Value::of(1000), "1000"}, {Value::of(9999), "9999"}, {Value::of(-123), "-0123"},
        {Value::of(-1), "-0001"},  {Value::of(-999), "-0999"}, {Value{true, 0}, "-0000"},
        {Value::of(5), "0005"},    {Value::of(-5), "-0005"},
    };
    // With 11 forms over columns of 8 wells, a form falls in a different row from one column to
    // the next, so the signed and unsigned fields do not stay at fixed rows.
    constexpr std::size_t nForms = std::size(forms);
    Plate plate;
    for (int i = 0; i < kWells; ++i)
        plate.wells[i].measured = forms[i % nForms].value;

    const std::string reply = singleReadout(plate);
    expectOneFinalCr(reply);
    // A head of 21 characters and 12 columns of 54 make 669, and the CR adds one.
    EXPECT_EQ(reply.size(), 669u + 1);
    EXPECT_GE(reply.size() - 1, 662u);
    EXPECT_EQ(reply.substr(0, 6), "RNer00");
    EXPECT_EQ(reply.substr(6, 15), " OD96 A1..H12  ");
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            // A column takes 54 characters: eight fields of 6, then a separator of 6. B1 is
            // therefore at 27 and A2 at 75.
            const std::size_t p = 21 + 54 * c + 6 * r;
            const std::string field = forms[Plate::index(c, r) % nForms].field;
            EXPECT_EQ(reply.substr(p, field.size()), field) << "column " << c << " row " << r;
            // The padding follows the value, two blanks after four digits and one after a signed
            // value, so a minus sign does not move the next field.
            EXPECT_EQ(reply.substr(p + field.size(), 6 - field.size()), std::string(6 - field.size(), ' '));
        }
        EXPECT_EQ(reply.substr(21 + 54 * c + 48, 6), columnSeparator(c));
    }
    EXPECT_EQ(columnSeparator(0), " |c01 ");
    EXPECT_EQ(columnSeparator(11), " |c12 ");
    // H12 holds a negative value here; its last digit is at offset 661.
    EXPECT_EQ(reply.substr(657, 5), "-0999");
}

TEST(DualReadout, MeasuredAndReferenceAtTheirOffsets)
{
    const FieldCase forms[] = {
        {Value::of(1234), "1234"},  {Value::of(50), "0050"},   {Value::of(-50), "-0050"},
        {Value::of(9999), "9999"},  {Value::of(-9999), "-9999"}, {Value::of(0), "0000"},
        {Value{true, 0}, "-0000"},  {Value::of(-1), "-0001"},
    };
    constexpr std::size_t nForms = std::size(forms);
    Plate plate;
    for (int i = 0; i < kWells; ++i) {
        plate.wells[i].measured = forms[i % nForms].value;
        // The shift by 3 gives the two values of a well different forms, so a readout that swapped
        // measured and reference would fail.
        plate.wells[i].reference = forms[(i + 3) % nForms].value;
    }

    const std::string reply = dualReadout(plate);
    expectOneFinalCr(reply);
    // A head of 26 characters and 12 columns of 104 make 1274, and the CR adds one.
    EXPECT_EQ(reply.size(), 1274u + 1);
    EXPECT_GE(reply.size() - 1, 1267u);
    EXPECT_EQ(reply.substr(0, 6), "RDer00");
    EXPECT_EQ(reply.substr(6, 20), " OD96 A1..H12 M/R   ");
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const int i = Plate::index(c, r);
            const std::string m = forms[i % nForms].field;
            const std::string f = forms[(i + 3) % nForms].field;
            const std::size_t p = 26 + 104 * c + 6 * r;
            // A column holds 48 characters of measured values, a divider of 2, 48 of reference
            // values and a separator of 6, together 104. The reference values therefore start 50
            // after the measured ones, at 26 + 50 = 76.
            const std::size_t q = 76 + 104 * c + 6 * r;
            EXPECT_EQ(reply.substr(p, m.size()), m) << "column " << c << " row " << r;
            EXPECT_EQ(reply.substr(q, f.size()), f) << "column " << c << " row " << r;
            // A field uses at most five of its six characters, so the sixth is blank even after a
            // signed value.
            EXPECT_EQ(reply[p + 5], ' ');
            EXPECT_EQ(reply[q + 5], ' ');
        }
        EXPECT_EQ(reply.substr(26 + 104 * c + 48, 2), "| ");
        EXPECT_EQ(reply.substr(76 + 104 * c + 48, 6), columnSeparator(c));
    }
    // H12's reference is negative here; its last digit is at offset 1266.
    EXPECT_EQ(reply.substr(1262, 5), "-0050");
}

TEST(ValueFields, ClampToWhatTheFieldsCarry)
{
    // Out-of-range values are cut to the limit, since a wider field would shift the offsets of the
    // wells after it. The single readout stops at -999, while the dual one goes down to -9999.
    EXPECT_EQ(singleField(Value::of(12345)), "9999");
    EXPECT_EQ(singleField(Value::of(-5000)), "-0999");
    EXPECT_EQ(dualField(Value::of(-12345)), "-9999");
}

TEST(PlainReplies, HeadAndStatus)
{
    // The reply starts with the command's leading capitals and drops its arguments, so SPcy030in2
    // is answered as SP. A command of one letter gives a head of one letter.
    const struct {
        std::string reply, expected;
    } cases[] = {
        {successReply("RS"), "RSer00\r"},       {successReply("XSxy3"), "XSer00\r"},
        {successReply("SPcy030in2"), "SPer00\r"}, {statusReply("YI", "er42"), "YIer42\r"},
        {statusReply("Q", "er01"), "Qer01\r"},  {statusReply("MDaf405bf620", "er03"), "MDer03\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reply, c.expected);
}

TEST(Chunker, PiecesOfAtMostN)
{
    // Size 0 means no splitting, and an empty text gives no pieces at all. The lengths 670 and
    // 1275 are those of the two full readouts with their CR; 670 is ten pieces of 62 and one of
    // 50.
    const struct {
        std::size_t length, size;
        std::vector<std::size_t> pieces;
    } cases[] = {
        {0, 62, {}},
        {7, 62, {7}},
        {62, 62, {62}},
        {63, 62, {62, 1}},
        {670, 62, {62, 62, 62, 62, 62, 62, 62, 62, 62, 62, 50}},
        {1275, 0, {1275}},
        {5, 1, {1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        std::string bytes(c.length, 'x');
        // Varied letters make a lost, repeated or misplaced piece show up when the pieces are
        // joined again.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        const auto pieces = chunk(bytes, c.size);
        std::vector<std::size_t> sizes;
        std::string joined;
        for (const auto& p : pieces) {
            sizes.push_back(p.size());
            joined += p;
        }
        EXPECT_EQ(sizes, c.pieces) << "length " << c.length << " size " << c.size;
        EXPECT_EQ(joined, bytes);
    }
}

TEST(DamagedReplies, KeepOneFinalCr)
{
    // Truncation keeps half of what precedes the CR, so 6 characters become 3. Garbling turns
    // digits into letters, 0 to A and 5 to F, but spares the status when data follows it. The
    // bytes C3 28 are invalid UTF-8, as 28 cannot continue the sequence that C3 starts.
    const struct {
        std::string damaged, expected;
    } cases[] = {
        {truncated("RSer00\r"), "RSe\r"},
        {truncated("RLer00sf1wl405\r"), "RLer00s\r"},
        {garbled("RLer00sf1wl405\r"), "RLer00sfBwlEAF\r"},
        {garbled("RSer00\r"), "RSerAA\r"},
        {withBadUtf8("RSer00\r"), "RSe\xC3\x28r00\r"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.damaged, c.expected);
        expectOneFinalCr(c.damaged);
    }
    const std::string single = singleReadout(Plate{});
    const std::string cut = truncated(single);
    // The 669 characters before the CR are halved with rounding down to 334, and the CR is put
    // back.
    EXPECT_EQ(cut.size(), (single.size() - 1) / 2 + 1);
    expectOneFinalCr(cut);
    const std::string g = garbled(single);
    EXPECT_EQ(g.substr(0, 6), "RNer00");
    // Offset 21 is the field of A1, whose 0000 on an empty plate turns into AAAA behind an intact
    // status.
    EXPECT_EQ(g.substr(21, 4), "AAAA");
}

TEST(NoiseReplies, NoStatusTextAndNoStrayCr)
{
    // The fixed seed makes the 200 lines the same on each run, so a failure can be repeated.
    Rng rng(7);
    for (int i = 0; i < 200; ++i) {
        const std::string line = garbageLine(rng);
        expectOneFinalCr(line);
        EXPECT_EQ(line.find("er"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        for (char ch : line.substr(0, line.size() - 1))
            EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E);
    }
    const std::string flood = floodText(1024);
    EXPECT_EQ(flood.size(), 1024u);
    // With neither CR nor LF in it, the flood never completes a line for whoever reads it.
    EXPECT_EQ(flood.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(flood.find("er"), std::string::npos);
}
