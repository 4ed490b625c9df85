#pragma once
// The plate's geometry: 8 rows (A … H) by 12 columns (1 … 12), and the one
// well order of the program: row-major, A1, A2, … A12, B1, … H12.
#include <string>

namespace core {

inline constexpr int kRows = 8;
inline constexpr int kColumns = 12;
inline constexpr int kWells = kRows * kColumns;

// Index of row r (0 = A), column c (0 = column 1) in the well order.
constexpr int wellIndex(int row, int column) { return row * kColumns + column; }
constexpr int wellRow(int index) { return index / kColumns; }
constexpr int wellColumn(int index) { return index % kColumns; }

// "A1" … "H12"
inline std::string wellName(int row, int column) {
    return std::string(1, static_cast<char>('A' + row)) + std::to_string(column + 1);
}

}  // namespace core
