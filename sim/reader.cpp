/*
 * Decides the answer to one command without sending it. respond() notes whether the device should
 * vanish, lets the personality end the call early, and otherwise takes the healthy reply, replaces
 * it by the first fault that applies and then damages it by the first corruption that applies.
 * Rule counters and the random generator live on between calls, so the same command can get
 * different answers over time.
 */
#include "reader.h"

#include "replies.h"

namespace readersim {
namespace {

bool startsWith(std::string_view s, std::string_view prefix)
{
    // substr() clamps to the length of `s`, so a shorter command simply does not match. An empty
    // prefix matches every command.
    return s.substr(0, prefix.size()) == prefix;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s)
{
    for (char c : s)
        if (!isDigit(c))
            return false;
    return !s.empty();
}

constexpr std::string_view kUnknown = "er01";

const char* corruptionName(Corruption c)
{
    switch (c) {
    case Corruption::Truncate: return "truncate";
    case Corruption::Garble: return "garble";
    case Corruption::Drop: return "drop";
    case Corruption::BadUtf8: return "badutf8";
    }
    return "?";
}

} // namespace

// The rule vectors run parallel to the fault and corruption lists by index, so they must keep the
// same sizes. Options and plate are copied; later changes by the caller have no effect here.
Reader::Reader(const Options& options, const Plate& plate)
    : options_(options), plate_(plate), rng_(options.seed ^ 0x5EEDULL),
      faultUsed_(options.faults.size(), false), faultSeen_(options.faults.size(), 0), corruptUsed_(options.corruptions.size(), false)
{
}

bool Reader::installed(std::string_view wavelength) const
{
    // Three blanks mark an empty filter position; without this test a blank wavelength would match
    // one.
    if (wavelength.size() != 3 || wavelength == "   ")
        return false;
    for (const auto& f : options_.filters)
        if (f == wavelength)
            return true;
    return false;
}

std::string Reader::normalReply(std::string_view cmd, double& delay) const
{
    delay = 0;
    if (cmd == "RS" || cmd == "LN" || cmd == "OD" || cmd == "CD" || cmd == "YI")
        return successReply(cmd);
    if (cmd == "PI") {
        delay = options_.calibDelay;
        return successReply(cmd);
    }
    if (cmd == "RI")
        return "RIer00" + options_.riData + "\r";
    if (cmd == "RN")
        return singleReadout(plate_);
    if (cmd == "RD")
        return dualReadout(plate_);
    // The digit is checked before it becomes an index: "RLsf3" reads filters[2].
    if (startsWith(cmd, "RLsf") && cmd.size() == 5 && cmd[4] >= '1' && cmd[4] <= '6') {
        const int position = cmd[4] - '0';
        return filterReply(position, options_.filters[position - 1]);
    }
    if (startsWith(cmd, "XSxy") && cmd.size() == 5 && cmd[4] >= '0' && cmd[4] <= '5')
        return successReply(cmd);
    // SPcy + seconds (3 digits) + "in" + mode (0..3)
    if (startsWith(cmd, "SPcy") && cmd.size() == 10 && allDigits(cmd.substr(4, 3)) &&
        cmd.substr(7, 2) == "in" && cmd[9] >= '0' && cmd[9] <= '3') {
        // Exactly three digits were checked above, so stoi() cannot throw: "SPcy010in2" takes 10
        // seconds.
        delay = std::stoi(std::string(cmd.substr(4, 3)));
        return successReply(cmd);
    }
    if (startsWith(cmd, "MNaf") && cmd.size() == 7 && installed(cmd.substr(4, 3))) {
        delay = options_.measureDelay;
        return successReply(cmd);
    }
    // The length test comes first because substr() throws when it starts past the end. In
    // "MDaf450bf620" the wavelengths sit at offsets 4 and 9, and both must be installed.
    if (startsWith(cmd, "MDaf") && cmd.size() == 12 && cmd.substr(7, 2) == "bf" &&
        installed(cmd.substr(4, 3)) && installed(cmd.substr(9, 3))) {
        delay = options_.measureDelay;
        return successReply(cmd);
    }
    return statusReply(cmd, kUnknown);
}

Response Reader::respond(std::string_view cmd)
{
    Response r;
    if (cmd.empty()) {
        r.note = "empty command ignored";
        return r;
    }
    // Done before the personality is looked at, so a silent or flooding device can vanish as well.
    for (const auto& v : options_.vanishAfter)
        r.vanish = r.vanish || startsWith(cmd, v);

    switch (options_.personality) {
    case Personality::Silent:
    case Personality::Flood:
        return r;
    case Personality::Garbage:
        r.reply = garbageLine(rng_);
        return r;
    case Personality::Reader:
        break;
    }

    double delay = 0;
    std::string reply = normalReply(cmd, delay);
    // Taken from the healthy reply and kept when a fault replaces it: a failed measurement still
    // takes its full time.
    r.delay = delay * options_.timeScale;

    for (std::size_t i = 0; i < options_.faults.size(); ++i) {
        const FaultRule& rule = options_.faults[i];
        if (faultUsed_[i] || !startsWith(cmd, rule.command))
            continue;
        // With at=3 the first two matches only count and fall through to later rules; the third
        // fires. A command answered by an earlier rule never reaches this counter.
        if (rule.at > 0 && ++faultSeen_[i] != rule.at)
            continue;
        // A rule with `at` is spent once it fires, even without `once`.
        faultUsed_[i] = rule.once || rule.at > 0;
        reply = statusReply(cmd, rule.status);
        r.note = "fault " + rule.status;
        break;
    }
    for (std::size_t i = 0; i < options_.corruptions.size(); ++i) {
        const CorruptRule& rule = options_.corruptions[i];
        if (corruptUsed_[i] || !startsWith(cmd, rule.command))
            continue;
        corruptUsed_[i] = rule.once;
        r.note += (r.note.empty() ? "" : ", ") + std::string("corrupt ") + corruptionName(rule.mode);
        switch (rule.mode) {
        case Corruption::Truncate: reply = truncated(reply); break;
        case Corruption::Garble: reply = garbled(reply); break;
        case Corruption::BadUtf8: reply = withBadUtf8(reply); break;
        // Leaves `reply` unset, while delay, note and vanish flag still reach the caller.
        case Corruption::Drop: return r;
        }
        break;
    }
    r.reply = std::move(reply);
    return r;
}

} // namespace readersim
