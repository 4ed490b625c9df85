#pragma once
// Command-line switches of the simulated reader.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace readersim {

enum class Personality { Reader, Garbage, Flood, Silent };

enum class Corruption { Truncate, Garble, Drop, BadUtf8 };

// --fault CMD=CODE[,once][,at=N]
struct FaultRule {
    std::string command; // prefix of the received command
    std::string status;  // sent after the command's first two letters
    bool once = false;
    int at = 0;          // only the Nth matching command (1 …); 0: every one
    bool operator==(const FaultRule&) const = default;
};

// --corrupt CMD=MODE[,once]
struct CorruptRule {
    std::string command;
    Corruption mode = Corruption::Truncate;
    bool once = false;
    bool operator==(const CorruptRule&) const = default;
};

struct Options {
    std::string plateFile;
    std::string assay;     // "elisa": the plate follows a known standard curve; "" for --seed / --plate
    std::uint64_t seed = 1;
    std::string writePlateFile;
    std::array<std::string, 6> filters{"405", "450", "492", "620", "   ", "   "};
    std::string riData = "da8"; // data of the "RI" reply: "da8" or "da0"
    std::string link;
    std::vector<FaultRule> faults;
    std::vector<CorruptRule> corruptions;
    std::size_t chunk = 62;
    double gapMs = 2.0;
    std::vector<std::string> vanishAfter;
    double timeScale = 1.0;
    double calibDelay = 2.0;
    double measureDelay = 3.0;
    Personality personality = Personality::Reader;
    std::string logFile; // empty: standard error
    bool help = false;
};

// Parses "CMD=CODE[,once]". A bare two-digit code gets "er" in front.
std::optional<FaultRule> parseFaultRule(const std::string& text, std::string& error);
// Parses "CMD=MODE[,once]", MODE one of truncate, garble, drop, badutf8.
std::optional<CorruptRule> parseCorruptRule(const std::string& text, std::string& error);
// Parses "405,450,,620": up to six entries of at most three characters,
// padded with blanks; missing or empty entries are empty positions.
std::optional<std::array<std::string, 6>> parseFilters(const std::string& text, std::string& error);

// Parses argv (argv[0] is skipped). Accepts "--name value" and "--name=value".
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

std::string usage();

} // namespace readersim
