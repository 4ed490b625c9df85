/*
 * Composes the commands that carry parameters and classifies fault replies. A fault code is
 * searched for anywhere in the buffer, and readerFault and faultAlert test er42, er75 and er94 in
 * the same order, so a buffer holding several codes gets a fault and an alert that match.
 */
#include "protocol/commands.h"

namespace protocol {

// The number goes out as given; keeping it within 1 to 6 is up to the caller.
std::string filterQuery(int position) { return "RLsf" + std::to_string(position); }

std::string shakingCommand(const std::string& timeField, const std::string& modeDigit) {
    return "SPcy" + timeField + "in" + modeDigit;
}

std::string singleMeasurement(const std::string& filter) { return "MNaf" + filter; }

std::string dualMeasurement(const std::string& filter, const std::string& reference) {
    return "MDaf" + filter + "bf" + reference;
}

// Sends one less than the position, unlike filterQuery.
std::string positionCommand(int position) { return "XSxy" + std::to_string(position - 1); }

namespace {
bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The buffer as an alert message, cut so that a flooding device cannot
// produce a dialog larger than the screen. Never cuts inside a character.
std::string boundedMessage(const std::string& buffer) {
    if (buffer.size() <= kFaultMessageLimit) return buffer;
    // buffer[cut] is the first byte dropped. If it continues a UTF-8 character, the cut moves back
    // to that character's first byte: with a two-byte character at 199 and 200, 199 bytes stay.
    // The ellipsis comes on top of the limit.
    size_t cut = kFaultMessageLimit;
    while (cut > 0 && (static_cast<unsigned char>(buffer[cut]) & 0xC0) == 0x80) --cut;
    return buffer.substr(0, cut) + "\u2026";
}
}  // namespace

Fault readerFault(const std::string& buffer) {
    if (contains(buffer, "er42")) return Fault::MotorPositionLost;
    if (contains(buffer, "er75")) return Fault::ShakingAborted;
    if (contains(buffer, "er94")) return Fault::InitFailed;
    return Fault::ReaderFault;
}

std::optional<ui::Alert> faultAlert(const std::string& buffer) {
    // Tested first, so er18 suppresses the alert even when another code is in the buffer.
    if (contains(buffer, reply::kProbeFault)) return std::nullopt;
    if (contains(buffer, "er42")) return ui::Alert{"Error 42", "Motor position lost.\rRecalibrating...", {}};
    if (contains(buffer, "er75")) return ui::Alert{"Error 75", "Shaking aborted", {}};
    if (contains(buffer, "er94"))
        return ui::Alert{"Error 94", "Init failed.\rTransport blocked?\rRecalibrating...", {}};
    return ui::Alert{boundedMessage(buffer), "Reader is recalibrating..", {}};
}

}  // namespace protocol
