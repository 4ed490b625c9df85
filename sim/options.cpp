/*
 * Turns the command line into an Options value, or into an error text and no value. parseOptions
 * walks the arguments once, splits off a value written with "=", and hands it to the small
 * parsers, which check the whole text before they accept it. Fault and corruption rules share
 * splitRule for their common CMD=VALUE[,once] form. Parsing stops at the first error, so a caller
 * gets either complete options or one message to show.
 */
#include "options.h"

#include <cerrno>
#include <cstdlib>

namespace readersim {
namespace {

// Splits "CMD=VALUE[,once]" into its parts.
bool splitRule(const std::string& text, std::string& command, std::string& value, bool& once,
               std::string& error)
{
    // Splits at the first "=", so the value may hold more of them, and an empty command is
    // refused. "YI=er42,once" gives "YI", "er42" and once = true. On failure the outputs may
    // already be changed; both callers then drop their rule.
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "expected CMD=VALUE[,once], got \"" + text + "\"";
        return false;
    }
    command = text.substr(0, eq);
    value = text.substr(eq + 1);
    once = false;
    const auto comma = value.find(',');
    if (comma != std::string::npos) {
        // All text after the first comma must be exactly "once", so a value can hold no comma
        // itself.
        if (value.substr(comma + 1) != "once") {
            error = "unknown rule flag in \"" + text + "\" (only \"once\")";
            return false;
        }
        once = true;
        value.resize(comma);
    }
    // Tested after the flag is cut off, so that "YI=,once" is caught as well as "YI=".
    if (value.empty()) {
        error = "empty value in \"" + text + "\"";
        return false;
    }
    return true;
}

bool parseDouble(const std::string& text, double& out)
{
    // A successful call does not clear errno, so an old error would otherwise reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The empty text needs its own test: strtod stops at once, on the closing null, which looks
    // like a full match. The last condition is written as a negation so that it turns down NaN as
    // well as negative numbers.
    if (text.empty() || *end != '\0' || errno != 0 || !(v >= 0))
        return false;
    out = v;
    return true;
}

bool parseUnsigned(const std::string& text, std::uint64_t& out)
{
    // strtoull accepts a minus sign and wraps, so "-1" would become the largest 64-bit number.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // Refuses trailing characters such as "12x" and numbers too large for the type; out keeps its
    // old value then.
    if (*end != '\0' || errno != 0)
        return false;
    out = v;
    return true;
}

bool takesValue(const std::string& name)
{
    // Must match the value branches in parseOptions. A name that has a branch but is missing here
    // is reported as unknown; a name listed here without a branch would be accepted with its value
    // and do nothing.
    static const char* const names[] = {"--plate", "--assay", "--seed", "--write-plate", "--filters", "--ri",
                                        "--link", "--fault", "--corrupt", "--chunk", "--gap-ms",
                                        "--vanish-after", "--time-scale", "--calib-delay",
                                        "--measure-delay", "--personality", "--log"};
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

bool isTwoDigits(const std::string& s)
{
    return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9';
}

} // namespace

// "MN=42,once,at=3" loses ",at=3" first, then splitRule reads "MN=42,once", and the bare 42
// becomes "er42". The result is command MN, status er42, once set, at 3.
std::optional<FaultRule> parseFaultRule(const std::string& text, std::string& error)
{
    FaultRule rule;
    // ",at=N": only the Nth command that matches gets the fault.
    std::string plain = text;
    // The number is everything behind ",at=", so this part has to come last: "MN=42,at=3,once"
    // fails because "3,once" is not a number.
    if (const auto at = plain.rfind(",at="); at != std::string::npos) {
        const std::string number = plain.substr(at + 4);
        // The digit test comes before stoi, which throws on text that does not start with a
        // number.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || std::stoi(number) < 1) {
            error = "\"at=\" takes a whole number from 1 in \"" + text + "\"";
            return std::nullopt;
        }
        rule.at = std::stoi(number);
        plain.resize(at);
    }
    if (!splitRule(plain, rule.command, rule.status, rule.once, error))
        return std::nullopt;
    // Only exactly two digits get the prefix; any other status is sent on as written.
    if (isTwoDigits(rule.status))
        rule.status = "er" + rule.status;
    // Replies end with a carriage return, so one inside the code would split the reply in two.
    if (rule.status.find('\r') != std::string::npos) {
        error = "a fault code cannot hold a carriage return";
        return std::nullopt;
    }
    return rule;
}

std::optional<CorruptRule> parseCorruptRule(const std::string& text, std::string& error)
{
    CorruptRule rule;
    std::string mode;
    // There is no "at=" here: "YI=drop,at=2" is refused by splitRule as an unknown flag.
    if (!splitRule(text, rule.command, mode, rule.once, error))
        return std::nullopt;
    if (mode == "truncate")
        rule.mode = Corruption::Truncate;
    else if (mode == "garble")
        rule.mode = Corruption::Garble;
    else if (mode == "drop")
        rule.mode = Corruption::Drop;
    else if (mode == "badutf8")
        rule.mode = Corruption::BadUtf8;
    else {
        error = "unknown corruption \"" + mode + "\" (truncate, garble, drop, badutf8)";
        return std::nullopt;
    }
    return rule;
}

// The default "405,450,492,620,," has five commas and so six entries, the last two empty. A
// shorter list is accepted too, and the positions it does not name stay empty.
std::optional<std::array<std::string, 6>> parseFilters(const std::string& text, std::string& error)
{
    std::array<std::string, 6> filters;
    std::size_t n = 0;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        const std::string entry = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Tested before the entry is stored, so a seventh one, even an empty one, is refused
        // instead of written past the array.
        if (n == filters.size()) {
            error = "at most six filter positions";
            return std::nullopt;
        }
        if (entry.size() > 3) {
            error = "filter \"" + entry + "\" is longer than three characters";
            return std::nullopt;
        }
        filters[n++] = entry;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Every position ends up exactly three characters wide: an empty one becomes three blanks,
    // "45" becomes "45 ".
    for (auto& f : filters)
        f.resize(3, ' ');
    return filters;
}

// Starts at 1 to pass over the program name. A repeated option overrides the earlier one, except
// that --fault, --corrupt and --vanish-after collect their values in the order given.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error)
{
    Options o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            // Only the first "=" separates name and value, so "--fault=YI=er42" yields "--fault"
            // and the rule "YI=er42".
            const auto eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        auto flag = [&]() {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            return true;
        };
        // A value after "=" wins, even an empty one. Otherwise the next argument is used and i
        // moves past it, so the loop does not read it as an option; it is taken even if it begins
        // with "--".
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Returns nullopt so that a branch can set the message and leave with a single "return
        // bad(v)".
        auto bad = [&](const std::string& v) {
            error = "bad value for " + name + ": \"" + v + "\"";
            return std::nullopt;
        };

        std::string v;
        if (name == "--help" || name == "-h") {
            if (!flag())
                return std::nullopt;
            // Parsing goes on after --help, so a wrong option behind it still ends in an error.
            o.help = true;
        } else if (name == "--whole") {
            if (!flag())
                return std::nullopt;
            // Zero stands for a reply in one piece, which is why --chunk refuses 0. Of --whole and
            // --chunk the later one counts.
            o.chunk = 0;
        } else if (!takesValue(name)) {
            // Decided before value() runs, so an unknown option is named as such and not reported
            // as lacking a value.
            error = "unknown option " + name;
            return std::nullopt;
        } else if (!value(v)) {
            return std::nullopt;
        } else if (name == "--plate") {
            o.plateFile = v;
        } else if (name == "--assay") {
            // The assay is therefore either empty or "elisa", the one name that main compares
            // with.
            if (v != "elisa") {
                error = "--assay: '" + v + "' is not an assay; allowed is elisa";
                return std::nullopt;
            }
            o.assay = v;
        } else if (name == "--seed") {
            if (!parseUnsigned(v, o.seed))
                return bad(v);
        } else if (name == "--write-plate") {
            o.writePlateFile = v;
        } else if (name == "--filters") {
            auto f = parseFilters(v, error);
            // The parser has already put the exact reason in error; bad(v) would replace it with a
            // general one. The two rule options below do the same.
            if (!f)
                return std::nullopt;
            o.filters = *f;
        } else if (name == "--ri") {
            if (v != "da8" && v != "da0")
                return bad(v);
            o.riData = v;
        } else if (name == "--link") {
            o.link = v;
        } else if (name == "--fault") {
            auto rule = parseFaultRule(v, error);
            if (!rule)
                return std::nullopt;
            o.faults.push_back(*rule);
        } else if (name == "--corrupt") {
            auto rule = parseCorruptRule(v, error);
            if (!rule)
                return std::nullopt;
            o.corruptions.push_back(*rule);
        } else if (name == "--chunk") {
            std::uint64_t n = 0;
            if (!parseUnsigned(v, n) || n == 0)
                return bad(v);
            o.chunk = n;
        } else if (name == "--gap-ms") {
            if (!parseDouble(v, o.gapMs))
                return bad(v);
        } else if (name == "--vanish-after") {
            if (v.empty())
                return bad(v);
            o.vanishAfter.push_back(v);
        } else if (name == "--time-scale") {
            if (!parseDouble(v, o.timeScale))
                return bad(v);
        } else if (name == "--calib-delay") {
            if (!parseDouble(v, o.calibDelay))
                return bad(v);
        } else if (name == "--measure-delay") {
            if (!parseDouble(v, o.measureDelay))
                return bad(v);
        } else if (name == "--personality") {
            if (v == "reader")
                o.personality = Personality::Reader;
            else if (v == "garbage")
                o.personality = Personality::Garbage;
            else if (v == "flood")
                o.personality = Personality::Flood;
            else if (v == "silent")
                o.personality = Personality::Silent;
            else
                return bad(v);
        } else if (name == "--log") {
            o.logFile = v;
        }
    }
    // Checked after the loop so that the order of the two options does not matter. --seed may
    // stand beside either of them; with --assay it has no effect on the plate.
    if (!o.assay.empty() && !o.plateFile.empty()) {
        error = "--assay and --plate: choose one plate";
        return std::nullopt;
    }
    return o;
}

std::string usage()
{
    // Options, defaults and limits are written out by hand here, so a change in the parser or in
    // the defaults has to be repeated in this text. A closing bracket directly followed by a
    // double quote would end the raw string.
    return R"(usage: plate-reader-sim [options]
Simulated 96-well plate reader on a pseudo-terminal. Prints the device path
as the first line on standard output, then serves the reader's commands.

Plate:
  --plate FILE          96 lines, column-major (A1, B1, ... H12), each "m" or
                        "m f" (f defaults to 0); m in -999..9999, f in
                        -9999..9999; "-0" is a negative zero
  --seed N              pseudo-random plate with some negative values (default 1)
  --assay elisa         a plate that follows a known standard curve instead: each
                        well reads 0.050 (blank) + 0.040 (at the reference) + the
                        4PL d + (a-d)/(1+(x/c)^b), a=0.02 b=1.1 c=20 d=3.2, of its
                        concentration x in ng/mL. Columns 1-2: standards in
                        duplicate, rows A-H 200, 100, 50, 25, 12.5, 6.25, 3.125,
                        1.5625; columns 3-10: samples in duplicate pairs (3+4, 5+6,
                        7+8, 9+10) at 2, 2.5, 3, 3.5, 4, 5, 6, 7 (pair 1, rows A-H),
                        8, 9, 10, 12, 14, 16, 18, 20 (pair 2), 22, 25, 28, 32, 36,
                        40, 45, 50 (pair 3), 60, 70, 80, 90, 100, 110, 125, 150
                        (pair 4); column 11: controls in duplicate, rows A-B 5,
                        C-D 40; column 12 rows A-D: blanks; the rest read 0
  --write-plate FILE    write the plate in use in the same format
  --filters LIST        six positions, e.g. 405,450,492,620,, (default);
                        an empty entry is an empty position ("   ")
  --ri da8|da0          data of the "RI" reply (default da8)
Device:
  --link PATH           symlink to the device, removed when the device goes
  --vanish-after CMD    after answering CMD (prefix) remove the link, close the
                        device and exit 0; repeatable. SIGUSR1 does the same
Faults:
  --fault CMD=CODE[,once][,at=N]  answer CMD (prefix) with its two letters + CODE (at=N: only the Nth),
                              e.g. YI=er42 (a bare "42" means "er42"); repeatable
  --corrupt CMD=MODE[,once]   MODE: truncate, garble, drop, badutf8; repeatable
  --personality P       reader (default), garbage, flood, silent
Timing:
  --chunk N             write replies in pieces of N bytes (default 62)
  --gap-ms G            pause between pieces in ms (default 2)
  --whole               write each reply in one piece
  --time-scale X        multiply calibration, shaking and measuring delays (default 1; 0 = none)
  --calib-delay S       "PI" delay in seconds (default 2.0)
  --measure-delay S     "MNaf"/"MDaf" delay in seconds (default 3.0)
Log:
  --log FILE            event log (default standard error); lines are
                        "<seconds.micros> <EVENT> <text>", e.g. "... RX RS",
                        "... TX RSer00 len=7"
  --help                this text
)";
}

} // namespace readersim
