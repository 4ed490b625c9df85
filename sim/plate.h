#pragma once
// The 96 wells the simulated reader "measures". Wells are kept in the order of
// the read-outs: column-major, A1, B1, ... H1, A2, ... H12.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace readersim {

inline constexpr int kRows = 8;
inline constexpr int kColumns = 12;
inline constexpr int kWells = kRows * kColumns;

// A read-out value. Kept as sign and magnitude so that a negative zero
// ("-0" in a plate file) can be sent with its minus sign.
struct Value {
    bool minus = false;
    int magnitude = 0;

    static Value of(int v) { return v < 0 ? Value{true, -v} : Value{false, v}; }
    int asInt() const { return minus ? -magnitude : magnitude; }
    bool operator==(const Value&) const = default;
};

struct Well {
    Value measured;  // m: measurement filter
    Value reference; // f: reference filter
    bool operator==(const Well&) const = default;
};

// Limits of what the read-outs can carry.
inline constexpr int kMaxValue = 9999;
inline constexpr int kMinMeasured = -999;   // the single read-out has 3 digits after "-"
inline constexpr int kMinReference = -9999;

struct Plate {
    std::array<Well, kWells> wells{};

    static int index(int column, int row) { return column * kRows + row; }
    const Well& at(int column, int row) const { return wells[index(column, row)]; }
    Well& at(int column, int row) { return wells[index(column, row)]; }
};

// Parses plate text: 96 data lines, column-major, each "m" or "m f" (f
// defaults to 0). Blank lines and lines starting with '#' are skipped.
// On failure returns nothing and sets `error`.
std::optional<Plate> parsePlate(const std::string& text, std::string& error);

// The same format, one "m f" line per well.
std::string formatPlate(const Plate& plate);

// A plausible plate of optical densities, with some negative values.
Plate generatePlate(std::uint64_t seed);

bool loadPlateFile(const std::string& path, Plate& plate, std::string& error);
bool writePlateFile(const std::string& path, const Plate& plate, std::string& error);

} // namespace readersim
