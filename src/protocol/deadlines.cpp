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

std::chrono::milliseconds expectedDuration(WaitingStep step, int shakingSeconds) {
    using std::chrono::milliseconds;
    switch (step) {
        // The reader shakes for the chosen time from its command on; "YI"
        // and its pause fall inside the next step's count.
        case WaitingStep::Shaking: return milliseconds(1000 * shakingSeconds);
        // The 1 s wait once the plate is ready, the measuring command's pause.
        case WaitingStep::PlateInit: return milliseconds(1500);
        // About 3 s of measuring from the command on, then 1 s and the
        // read-out command's pause.
        case WaitingStep::Measuring: return milliseconds(4000);
        // The 1 s wait after the read-out command.
        case WaitingStep::ReadOut: return milliseconds(1000);
        case WaitingStep::None: break;
    }
    return milliseconds::zero();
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
