#pragma once
// Fills an archive file with many reads at once, in SQL, for the history's
// tests and benchmarks (storing them one by one would take minutes).
// Read i (1 … count) arrived `base` + i minutes; its filter is 405, 450 or
// 620 by i % 3; every 97th failed; every 10th has the note "Plate <i>".
#include <QString>
#include <cstdint>

namespace testing_support {

inline constexpr std::int64_t kFillBaseMs = 1766000000000;   // 2025-12-17

// With `wells`, each read also gets its 96 wells. False on failure.
bool fillArchive(const QString& path, int count, bool wells = false);

}  // namespace testing_support
