// The simulated reader's answers to its command set.
#include "reader.h"
#include "replies.h"

#include <gtest/gtest.h>

using namespace readersim;

namespace {

// Options at their defaults except for the time scale, which multiplies the reader's delays.
Options scaled(double scale)
{
    Options o;
    o.timeScale = scale;
    return o;
}

} // namespace

TEST(Reader, AnswersTheCommandSet)
{
    const Plate plate = generatePlate(1);
    Reader reader(scaled(0.5), plate);
    // Delays are nominal seconds times the scale of 0.5: PI takes 2.0 and gives 1.0, a shake of
    // 030 seconds gives 15.0, and a measurement of 3.0 gives 1.5. Refused commands answer er01 at
    // once, with no delay.
    const struct {
        const char* command;
        std::string reply;
        double delay;
    } cases[] = {
        {"RS", "RSer00\r", 0},
        {"PI", "PIer00\r", 1.0},
        {"RLsf1", "RLer00sf1wl405\r", 0},
        {"RLsf4", "RLer00sf4wl620\r", 0},
        {"RLsf6", "RLer00sf6wl   \r", 0},
        {"RLsf7", "RLer01\r", 0},
        {"LN", "LNer00\r", 0},
        {"OD", "ODer00\r", 0},
        {"CD", "CDer00\r", 0},
        {"XSxy0", "XSer00\r", 0},
        {"XSxy5", "XSer00\r", 0},
        {"XSxy6", "XSer01\r", 0},
        {"RI", "RIer00da8\r", 0},
        {"SPcy030in2", "SPer00\r", 15.0},
        {"SPcy005in0", "SPer00\r", 2.5},
        {"SPcy30in2", "SPer01\r", 0},
        {"SPcy030in4", "SPer01\r", 0},
        {"YI", "YIer00\r", 0},
        {"MNaf405", "MNer00\r", 1.5},
        {"MNaf405nm", "MNer01\r", 0},
        {"MNaf999", "MNer01\r", 0},
        {"MDaf405bf620", "MDer00\r", 1.5},
        {"MDaf405bf   ", "MDer01\r", 0},
        {"RN", singleReadout(plate), 0},
        {"RD", dualReadout(plate), 0},
        {"ZZ", "ZZer01\r", 0},
    };
    for (const auto& c : cases) {
        // One reader answers the whole table in order, so a refused command must not disturb the
        // answers that follow it.
        const Response r = reader.respond(c.command);
        ASSERT_TRUE(r.reply) << c.command;
        EXPECT_EQ(*r.reply, c.reply) << c.command;
        EXPECT_DOUBLE_EQ(r.delay, c.delay) << c.command;
        EXPECT_FALSE(r.vanish);
    }
    // An empty command is the one case here that gets no reply, not even er01.
    EXPECT_FALSE(reader.respond("").reply);
}

TEST(Reader, FaultsCorruptionsAndVanish)
{
    Options o = scaled(0);
    o.riData = "da0";
    // Rules match by the start of the command, so SPcy also catches SPcy010in1. The YI rule is
    // spent after its first use, while the SPcy rule stays in force.
    o.faults = {{"YI", "er42", true}, {"SPcy", "er75", false}};
    o.corruptions = {{"RS", Corruption::Drop, true}, {"RLsf", Corruption::Truncate, false}};
    o.vanishAfter = {"OD"};
    Reader reader(o, Plate{});
    // The order matters because of the rules that apply once: the first RS is dropped and the
    // second is answered normally. RLsf2 keeps 7 of its 14 characters before the CR on each use.
    const struct {
        const char* command;
        std::optional<std::string> reply;
    } sequence[] = {
        {"YI", "YIer42\r"},  {"YI", "YIer00\r"},   {"SPcy010in1", "SPer75\r"}, {"SPcy010in1", "SPer75\r"},
        {"RS", std::nullopt}, {"RS", "RSer00\r"},  {"RLsf2", "RLer00s\r"},      {"RI", "RIer00da0\r"},
    };
    for (const auto& s : sequence)
        EXPECT_EQ(reader.respond(s.command).reply, s.reply) << s.command;
    EXPECT_TRUE(reader.respond("OD").vanish);
}

TEST(Reader, Personalities)
{
    // The options are copied into a new reader for each personality, so no state passes from one
    // check to the next.
    Options o;
    o.personality = Personality::Silent;
    EXPECT_FALSE(Reader(o, Plate{}).respond("RS").reply);
    o.personality = Personality::Flood;
    // A flooding reader also returns no reply here, so respond() alone does not tell it from a
    // silent one.
    EXPECT_FALSE(Reader(o, Plate{}).respond("RS").reply);
    o.personality = Personality::Garbage;
    const auto reply = Reader(o, Plate{}).respond("RS").reply;
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->back(), '\r');
    // Without "er" in the line, a caller that looks for a status finds none, although the line
    // ends with a CR like a real reply.
    EXPECT_EQ(reply->find("er"), std::string::npos);
}
