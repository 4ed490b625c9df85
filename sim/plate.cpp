/*
 * Turns plate text into 96 sign-and-magnitude wells and back, and makes up a plate from a seed.
 * loadPlateFile() reads a whole file and hands it to parsePlate(), which takes one well per data
 * line and checks its numbers before storing them; writePlateFile() saves what formatPlate()
 * produces. Failures come back as a message in `error`, and the caller's plate is assigned only
 * after a complete parse.
 */
#include "plate.h"

#include "rng.h"

#include <fstream>
#include <sstream>

namespace readersim {
namespace {

// "-0" is accepted and keeps its minus sign.
bool parseValue(const std::string& token, Value& out)
{
    std::size_t i = 0;
    bool minus = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) {
        minus = token[i] == '-';
        ++i;
    }
    // One to five digits must follow the optional sign, so the magnitude cannot overflow an int.
    // "12345" passes here and is turned down by the range check, while "123456" is reported as not
    // an integer.
    if (i == token.size() || token.size() - i > 5)
        return false;
    int magnitude = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        magnitude = magnitude * 10 + (token[i] - '0');
    }
    out = Value{minus, magnitude};
    return true;
}

bool inRange(const Value& v, int lo, int hi)
{
    // A negative zero compares as 0 here; its sign survives only in the Value itself.
    const int x = v.asInt();
    return x >= lo && x <= hi;
}

std::string formatValue(const Value& v)
{
    return (v.minus ? "-" : "") + std::to_string(v.magnitude);
}

} // namespace

std::optional<Plate> parsePlate(const std::string& text, std::string& error)
{
    Plate plate;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int count = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream fields(line);
        std::string mText, fText, extra;
        // Only the first token is tested, so an indented '#' still starts a comment, but one after
        // the numbers does not: "120 5 # x" fails for having a third field.
        if (!(fields >> mText) || mText[0] == '#')
            continue;
        fields >> fText >> extra;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (!extra.empty()) {
            error = where + "expected \"m\" or \"m f\"";
            return std::nullopt;
        }
        Well well;
        if (!parseValue(mText, well.measured) || (!fText.empty() && !parseValue(fText, well.reference))) {
            error = where + "not an integer";
            return std::nullopt;
        }
        if (!inRange(well.measured, kMinMeasured, kMaxValue)) {
            error = where + "m must be within -999..9999";
            return std::nullopt;
        }
        if (!inRange(well.reference, kMinReference, kMaxValue)) {
            error = where + "f must be within -9999..9999";
            return std::nullopt;
        }
        // Checked before the store, so `count` never indexes past the array. Too few wells can
        // only be noticed after the loop.
        if (count == kWells) {
            error = where + "more than 96 wells";
            return std::nullopt;
        }
        plate.wells[count++] = well;
    }
    if (count != kWells) {
        error = "expected 96 wells, found " + std::to_string(count);
        return std::nullopt;
    }
    return plate;
}

std::string formatPlate(const Plate& plate)
{
    std::string out;
    for (const Well& w : plate.wells)
        out += formatValue(w.measured) + " " + formatValue(w.reference) + "\n";
    return out;
}

Plate generatePlate(std::uint64_t seed)
{
    // All draws come from this one generator in a fixed order; adding or moving a draw changes the
    // plates that existing seeds give.
    Rng rng(seed);
    Plate plate;
    bool negativeM = false;
    bool negativeF = false;
    for (Well& w : plate.wells) {
        // Mostly optical densities between 0.05 and 3.5; a few wells read
        // below the blank.
        int m = rng.chance(8) ? -rng.between(1, 999) : rng.between(50, 3500);
        int f = rng.chance(10) ? -rng.between(1, 400) : rng.between(0, 300);
        if (rng.chance(3))
            m = rng.between(3500, kMaxValue);
        w.measured = Value::of(m);
        w.reference = Value::of(f);
        // Noted only after the high-value override above, which can replace a negative m with a
        // positive one.
        negativeM = negativeM || m < 0;
        negativeF = negativeF || f < 0;
    }
    // Every generated plate exercises the negative forms of both read-outs.
    if (!negativeM)
        plate.wells[rng.between(0, kWells - 1)].measured = Value::of(-rng.between(1, 999));
    if (!negativeF)
        plate.wells[rng.between(0, kWells - 1)].reference = Value::of(-rng.between(1, 400));
    return plate;
}

bool loadPlateFile(const std::string& path, Plate& plate, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = parsePlate(text.str(), error);
    if (!parsed) {
        error = path + ": " + error;
        return false;
    }
    plate = *parsed;
    return true;
}

bool writePlateFile(const std::string& path, const Plate& plate, std::string& error)
{
    std::ofstream out(path, std::ios::trunc);
    out << formatPlate(plate);
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // stream state tested next.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace readersim
