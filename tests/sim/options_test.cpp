// Command-line switches of the simulated reader.
#include "options.h"

#include <gtest/gtest.h>

using namespace readersim;

// A rule's text is the start of a command, an equals sign, a status and an optional ",once"; the
// flag in the rule is true only with that ending.
TEST(FaultSwitch, Parses)
{
    // A bare number gains the er prefix, so RN=42 gives er42, while a status that is not a number,
    // such as oops, is kept as written.
    const struct {
        const char* text;
        FaultRule rule;
    } cases[] = {
        {"YI=er42", {"YI", "er42", false}},
        {"SPcy=er75,once", {"SPcy", "er75", true}},
        {"PI=er94", {"PI", "er94", false}},
        {"RS=er18,once", {"RS", "er18", true}},
        {"RN=42", {"RN", "er42", false}},
        {"MDaf=er03", {"MDaf", "er03", false}},
        {"RLsf3=oops", {"RLsf3", "oops", false}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto rule = parseFaultRule(c.text, error);
        ASSERT_TRUE(rule) << c.text << ": " << error;
        EXPECT_EQ(*rule, c.rule) << c.text;
    }
}

TEST(FaultSwitch, RejectsMalformed)
{
    // These lack the equals sign, the command or the status, or end in something other than
    // "once". In "YI=,once" the ending is good but the status before it is empty.
    for (const char* text : {"YI", "=er42", "YI=", "YI=er42,twice", "YI=,once"}) {
        std::string error;
        EXPECT_FALSE(parseFaultRule(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Corruption rules share the shape of fault rules, but the word after the equals sign must name a
// known mode, so RN=shred fails where RN=oops would pass as a fault.
TEST(CorruptSwitch, ParsesEveryMode)
{
    const struct {
        const char* text;
        CorruptRule rule;
    } cases[] = {
        {"RN=truncate", {"RN", Corruption::Truncate, false}},
        {"RD=garble,once", {"RD", Corruption::Garble, true}},
        {"RS=drop", {"RS", Corruption::Drop, false}},
        {"RLsf=badutf8,once", {"RLsf", Corruption::BadUtf8, true}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto rule = parseCorruptRule(c.text, error);
        ASSERT_TRUE(rule) << c.text << ": " << error;
        EXPECT_EQ(*rule, c.rule) << c.text;
    }
    std::string error;
    EXPECT_FALSE(parseCorruptRule("RN=shred", error));
    EXPECT_FALSE(parseCorruptRule("RN", error));
}

TEST(Options, Defaults)
{
    std::string error;
    // The first element is the program name, so this command line holds no switches at all.
    const auto o = parseOptions({"plate-reader-sim"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->seed, 1u);
    EXPECT_EQ(o->chunk, 62u);
    EXPECT_DOUBLE_EQ(o->gapMs, 2.0);
    EXPECT_DOUBLE_EQ(o->timeScale, 1.0);
    EXPECT_DOUBLE_EQ(o->calibDelay, 2.0);
    EXPECT_DOUBLE_EQ(o->measureDelay, 3.0);
    EXPECT_EQ(o->riData, "da8");
    EXPECT_EQ(o->personality, Personality::Reader);
    // There are six filter positions, and an empty one is three blanks, as wide as a wavelength.
    const std::array<std::string, 6> filters{"405", "450", "492", "620", "   ", "   "};
    EXPECT_EQ(o->filters, filters);
}

TEST(Options, FullCommandLine)
{
    std::string error;
    // Values are given both as the next argument and after an equals sign. A repeated --fault adds
    // a rule, and the rules keep their order on the command line.
    const auto o = parseOptions({"sim", "--seed", "9", "--link=/tmp/r", "--fault", "YI=er42,once", "--fault",
                                 "PI=er94", "--corrupt", "RN=truncate", "--whole", "--time-scale", "0",
                                 "--calib-delay", "0.5", "--measure-delay=1.5", "--personality", "garbage",
                                 "--log", "/tmp/l", "--vanish-after", "RD", "--filters", "340,,405", "--ri",
                                 "da0", "--gap-ms", "0"},
                                error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->link, "/tmp/r");
    ASSERT_EQ(o->faults.size(), 2u);
    EXPECT_EQ(o->faults[0], (FaultRule{"YI", "er42", true}));
    EXPECT_EQ(o->faults[1], (FaultRule{"PI", "er94", false}));
    ASSERT_EQ(o->corruptions.size(), 1u);
    // --whole is stored as a chunk size of 0, which chunk() takes as one undivided piece.
    EXPECT_EQ(o->chunk, 0u);
    EXPECT_DOUBLE_EQ(o->timeScale, 0.0);
    EXPECT_DOUBLE_EQ(o->calibDelay, 0.5);
    EXPECT_DOUBLE_EQ(o->measureDelay, 1.5);
    EXPECT_EQ(o->personality, Personality::Garbage);
    EXPECT_EQ(o->logFile, "/tmp/l");
    EXPECT_EQ(o->vanishAfter, std::vector<std::string>{"RD"});
    // The gap in "340,,405" leaves position 2 blank, and positions past the end of the list become
    // blank too instead of keeping the defaults 492 and 620.
    const std::array<std::string, 6> filters{"340", "   ", "405", "   ", "   ", "   "};
    EXPECT_EQ(o->filters, filters);
    EXPECT_EQ(o->riData, "da0");
    EXPECT_DOUBLE_EQ(o->gapMs, 0.0);
}

TEST(Options, Assay)
{
    std::string error;
    const auto o = parseOptions({"sim", "--assay", "elisa"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->assay, "elisa");
}

TEST(Options, RejectsBadInput)
{
    // A chunk of 0 is refused as a typed value although --whole stores just that. A wavelength of
    // four digits, a seventh filter, a value given to --whole, and --assay together with --plate
    // are refused too.
    const std::vector<std::vector<std::string>> cases = {
        {"sim", "--bogus"},           {"sim", "--seed"},           {"sim", "--seed", "-1"},
        {"sim", "--chunk", "0"},      {"sim", "--time-scale", "x"}, {"sim", "--personality", "mute"},
        {"sim", "--fault", "YI"},     {"sim", "--ri", "da4"},       {"sim", "--filters", "4050"},
        {"sim", "--filters", "1,2,3,4,5,6,7"}, {"sim", "--whole=1"},
        {"sim", "--assay", "bradford"}, {"sim", "--assay", "elisa", "--plate", "p.txt"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(parseOptions(args, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}
