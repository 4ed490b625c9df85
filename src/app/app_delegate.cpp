/*
 * Sets the shared quit flag on each lifecycle call and asks the application to terminate at most
 * once.
 */
#include "app/app_delegate.h"

#include "app/run_variables.h"

namespace app {

bool AppDelegate::windowShouldClose() {
    MyVariables::quitFlag() = true;
    requestTermination();
    return true;
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
    MyVariables::quitFlag() = true;
    requestTermination();
    return true;
}

bool AppDelegate::applicationShouldTerminate() {
    MyVariables::quitFlag() = true;
    return true;
}

void AppDelegate::applicationWillTerminate() {
    MyVariables::quitFlag() = true;
    requestTermination();
}

// A request while termination is under way has no further effect.
void AppDelegate::requestTermination() {
    if (terminating_) return;
    // Set before the call, so that a terminate_ that leads back into applicationWillTerminate does
    // not start a second request.
    terminating_ = true;
    if (terminate_) terminate_();
}

}  // namespace app
