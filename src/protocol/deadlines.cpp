#include "protocol/deadlines.h"

#include "protocol/dispatcher.h"

namespace protocol {

std::chrono::milliseconds stepDeadline(WaitingStep step, int shakingSeconds) {
    switch (step) {
        case WaitingStep::Shaking: return std::chrono::seconds(shakingSeconds) + kDeadlineMargin;
        case WaitingStep::PlateInit: return kReaderPlateInitTime + kDeadlineMargin;
        case WaitingStep::Measuring: return kReaderMeasuringTime + kDeadlineMargin;
        case WaitingStep::ReadOut: return kReaderReadOutTime + kDeadlineMargin;
        case WaitingStep::None: break;
    }
    return std::chrono::milliseconds::zero();
}

std::string stepDescription(WaitingStep step) {
    switch (step) {
        case WaitingStep::Shaking: return "shaking the plate";
        case WaitingStep::PlateInit: return "moving the plate into position";
        case WaitingStep::Measuring: return "measuring";
        case WaitingStep::ReadOut: return "sending the values";
        case WaitingStep::None: break;
    }
    return {};
}

ui::Alert readerStoppedAnswering(WaitingStep step) {
    return {"Reader not answering",
            "The reader stopped answering while " + stepDescription(step) +
                ". Check that it is switched on and connected, then measure again.",
            {}};
}

}  // namespace protocol
