#pragma once
// A plate that follows a known standard curve: a sandwich ELISA read at
// 450 nm, for checking a reduction from values to concentrations against
// the truth.
//
// Every well reads the blank's 0.050 plus, at the reference filter, 0.040
// (so single and dual reads give the same blank-corrected values), plus the
// four-parameter logistic of its concentration x (ng/mL):
//     signal(x) = d + (a - d) / (1 + (x / c)^b),  a = 0.02, b = 1.1, c = 20, d = 3.2
// rounded to the reader's 0.001.
//   columns 1-2    standards in duplicate, rows A-H: 200, 100, 50, 25,
//                  12.5, 6.25, 3.125, 1.5625
//   columns 3-10   32 samples in duplicate (columns 3+4, 5+6, 7+8, 9+10),
//                  sample k (1-32) in row (k-1) % 8, pair (k-1) / 8, at
//                  kSampleConcentrations[k-1]
//   column 11      controls in duplicate: rows A-B 5 ng/mL, rows C-D 40 ng/mL;
//                  rows E-H hold no liquid (0.000)
//   column 12      blanks, rows A-D; rows E-H hold no liquid (0.000)
#include <array>

#include "plate.h"

namespace readersim {

struct Logistic4 {
    double a, b, c, d;
};

inline constexpr Logistic4 kElisaCurve{0.02, 1.1, 20.0, 3.2};
inline constexpr double kElisaBlank = 0.050;
inline constexpr double kElisaReference = 0.040;
inline constexpr std::array<double, 8> kElisaStandards{200, 100, 50, 25, 12.5, 6.25, 3.125, 1.5625};
inline constexpr std::array<double, 32> kElisaSamples{2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0,  8.0,  9.0,  10,
                                                      12,  14,  16,  18,  20,  22,  25,  28,  32,  36,  40,
                                                      45,  50,  60,  70,  80,  90,  100, 110, 125, 150};
inline constexpr double kElisaLowControl = 5.0;
inline constexpr double kElisaHighControl = 40.0;

double elisaSignal(double concentration);
Plate elisaPlate();

} // namespace readersim
