/*
 * Builds reply strings by writing field texts at fixed offsets into a blank line, then adding the
 * prefix in front and a carriage return behind. An empty field text becomes "0000".
 */
#include "support/readout_builder.h"

namespace testing_support {

namespace {
// Pads with blanks first, because replace throws when the position lies past the end.
void put(std::string& reply, size_t at, const std::string& field) {
    if (reply.size() < at + field.size()) reply.resize(at + field.size(), ' ');
    reply.replace(at, field.size(), field);
}
}  // namespace

std::string singleReadout(const PlateFields& f, const std::string& prefix) {
    std::string reply(669, ' ');
    reply.replace(0, 6, "RNer00");
    // Columns are 54 apart and rows 6, so the last field [11][7] starts at 21 + 594 + 42 = 657.
    for (size_t c = 0; c < 12; ++c)
        for (size_t r = 0; r < 8; ++r) put(reply, 21 + 54 * c + 6 * r, f.single[c][r].empty() ? "0000" : f.single[c][r]);
    return prefix + reply + "\r";
}

std::string dualReadout(const PlateFields& f, const std::string& prefix) {
    std::string reply(1274, ' ');
    reply.replace(0, 6, "RDer00");
    for (size_t c = 0; c < 12; ++c)
        for (size_t r = 0; r < 8; ++r) {
            put(reply, 26 + 104 * c + 6 * r, f.measured[c][r].empty() ? "0000" : f.measured[c][r]);
            put(reply, 76 + 104 * c + 6 * r, f.reference[c][r].empty() ? "0000" : f.reference[c][r]);
        }
    return prefix + reply + "\r";
}

std::string filterReply(char position, const std::string& wavelength) {
    return std::string("RLer00sf") + position + "wl" + wavelength + "\r";
}

}  // namespace testing_support
