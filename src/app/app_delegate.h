#pragma once
// The application's answers to the toolkit's lifecycle questions. Every way
// of quitting sets the quit flag first, so the removal reports that come
// while the process ends are not taken for a pulled reader.
#include <functional>

namespace app {

class AppDelegate {
public:
    // Asks the application object to terminate.
    explicit AppDelegate(std::function<void()> terminate) : terminate_(std::move(terminate)) {}

    bool windowShouldClose();
    bool applicationShouldTerminateAfterLastWindowClosed();
    // Answers "terminate now".
    bool applicationShouldTerminate();
    void applicationWillTerminate();

private:
    void requestTermination();
    std::function<void()> terminate_;
    bool terminating_ = false;
};

}  // namespace app
