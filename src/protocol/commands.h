#pragma once
// The reader's command vocabulary, reply markers and fault codes.
#include <optional>
#include <string>
#include <string_view>

#include "core/alerts.h"

namespace protocol {

namespace command {
inline constexpr const char* kProbe = "RS";
inline constexpr const char* kRecalibrate = "PI";
inline constexpr const char* kLN = "LN";
inline constexpr const char* kPlateOut = "RI";
inline constexpr const char* kOD = "OD";
inline constexpr const char* kPlateIn = "CD";
inline constexpr const char* kInitPlate = "YI";
inline constexpr const char* kReadSingle = "RN";
inline constexpr const char* kReadDual = "RD";
}  // namespace command

// "RLsf1" … "RLsf6"
std::string filterQuery(int position);
// "SPcy" + three-digit time + "in" + mode digit (which may be empty).
std::string shakingCommand(const std::string& timeField, const std::string& modeDigit);
// "MNaf405"
std::string singleMeasurement(const std::string& filter);
// "MDaf405bf620"
std::string dualMeasurement(const std::string& filter, const std::string& reference);
// "XSxy0" for position 1 … "XSxy5" for position 6
std::string positionCommand(int position);

namespace reply {
inline constexpr std::string_view kSuccess = "er00";
inline constexpr std::string_view kShaken = "SPer00";
inline constexpr std::string_view kPlateReady = "YIer00";
inline constexpr std::string_view kRecalibrated = "PIer00";
inline constexpr std::string_view kProbeAnswer = "RSer00";
inline constexpr std::string_view kFilter = "RLer00";
inline constexpr std::string_view kPlateOut8 = "RIer00da8";
inline constexpr std::string_view kPlateOut0 = "RIer00da0";
inline constexpr std::string_view kMeasuredSingle = "MNer00";
inline constexpr std::string_view kMeasuredDual = "MDer00";
inline constexpr std::string_view kReadoutSingle = "RNer00";
inline constexpr std::string_view kReadoutDual = "RDer00";
inline constexpr std::string_view kProbeFault = "er18";
}  // namespace reply

// What went wrong, as the front ends tell it apart.
enum class Fault {
    MotorPositionLost,   // er42
    ShakingAborted,      // er75
    InitFailed,          // er94
    ReaderFault,         // any other fault reply; its text goes with it
    IncompleteReadOut,   // the read-out could not be decoded
    NotAnswering,        // a step of the measurement got no answer in time
    NoFilter,            // no usable filter to measure with
    NoReader,            // no reader answered the search
    PortLost,            // the reader's port went away
};

// The fault a fault reply (a buffer without "er00") stands for.
Fault readerFault(const std::string& buffer);

// The alert for a fault reply (a buffer without "er00"), or nothing for
// "er18", which answers the probe.
std::optional<ui::Alert> faultAlert(const std::string& buffer);

// Longest message an alert shows of a whole reply buffer.
inline constexpr size_t kFaultMessageLimit = 200;

}  // namespace protocol
