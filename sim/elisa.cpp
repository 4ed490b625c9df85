/*
 * Computes the ELISA plate from the constants in the header. A concentration passes through the
 * logistic, gets the blank and reference offsets, and becomes a pair of whole thousandths, which
 * elisaPlate then writes to both wells of a duplicate.
 */
#include "elisa.h"

#include <cmath>

namespace readersim {
namespace {

// A well holding analyte at `concentration`, as the reader counts it.
Well wellAt(double concentration)
{
    // At 20 ng/mL the signal is 1.61, so the well counts 1700 at the measuring filter and 40 at
    // the reference.
    const double measured = kElisaBlank + kElisaReference + elisaSignal(concentration);
    return {Value::of(static_cast<int>(std::lround(measured * 1000))),
            Value::of(static_cast<int>(std::lround(kElisaReference * 1000)))};
}

} // namespace

double elisaSignal(double x)
{
    const Logistic4& p = kElisaCurve;
    return p.d + (p.a - p.d) / (1 + std::pow(x / p.c, p.b));
}

Plate elisaPlate()
{
    Plate plate; // wells without liquid read 0
    for (int row = 0; row < kRows; ++row) {
        plate.at(0, row) = plate.at(1, row) = wellAt(kElisaStandards[static_cast<size_t>(row)]);
        for (int pair = 0; pair < 4; ++pair) {
            const Well w = wellAt(kElisaSamples[static_cast<size_t>(pair * 8 + row)]);
            plate.at(2 + 2 * pair, row) = plate.at(3 + 2 * pair, row) = w;
        }
        if (row < 4) {
            plate.at(10, row) = wellAt(row < 2 ? kElisaLowControl : kElisaHighControl);
            // Not wellAt(0): the curve gives 0.02 at zero, which would make a blank 110 instead of
            // 90.
            plate.at(11, row) = {Value::of(static_cast<int>(std::lround((kElisaBlank + kElisaReference) * 1000))),
                                 Value::of(static_cast<int>(std::lround(kElisaReference * 1000)))};
        }
    }
    return plate;
}

} // namespace readersim
