#pragma once
// How long a measurement waits for the reader at each step before it says
// the reader stopped answering: the longest wait the reader needs for that
// step, plus a generous margin for a slow line and a busy machine.
#include <chrono>
#include <string>

#include "core/alerts.h"

namespace protocol {

enum class WaitingStep;

inline constexpr std::chrono::seconds kDeadlineMargin{30};
// The reader measures a plate in a few seconds; this allows for the slowest
// filter wheel and lamp warm-up.
inline constexpr std::chrono::seconds kReaderMeasuringTime{60};
inline constexpr std::chrono::seconds kReaderPlateInitTime{20};
inline constexpr std::chrono::seconds kReaderReadOutTime{10};

// The deadline of a step; shaking lasts the chosen time.
std::chrono::milliseconds stepDeadline(WaitingStep step, int shakingSeconds);

// How long a step takes when all goes well: the reader's own work and the
// pauses the dialogue keeps until the next step begins.
std::chrono::milliseconds expectedDuration(WaitingStep step, int shakingSeconds);

// "shaking the plate", "moving the plate in", "measuring", "sending the values"
std::string stepDescription(WaitingStep step);

ui::Alert readerStoppedAnswering(WaitingStep step);

}  // namespace protocol
