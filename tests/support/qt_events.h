#pragma once
// Running the Qt event loop in tests.
#include <chrono>
#include <functional>

namespace testing_support {

// A QCoreApplication for test programs that have none of their own.
void ensureCoreApplication();

// Handles events until `done` holds or `limit` has passed; tells which.
bool processEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Handles events for `duration`.
void processEventsFor(std::chrono::milliseconds duration);

}  // namespace testing_support
