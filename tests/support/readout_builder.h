#pragma once
// Lays out reader replies at the positions the application reads them, for
// tests that feed replies without the simulated reader.
#include <string>

namespace testing_support {

// Field texts by [column][row], as they stand from the sign character on:
// "1234" or "-0123" for the single read-out, "1234" or "-1234" for the dual.
struct PlateFields {
    std::string single[12][8];
    std::string measured[12][8];
    std::string reference[12][8];
};

std::string singleReadout(const PlateFields& fields, const std::string& prefix = "");
std::string dualReadout(const PlateFields& fields, const std::string& prefix = "");
// "RLer00sf" + position + "wl" + wavelength + "\r"
std::string filterReply(char position, const std::string& wavelength);

}  // namespace testing_support
