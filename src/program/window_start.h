#pragma once
// The window program's start, step by step: the application described, the
// windows built in the first probe's pause, then tied to the controller.
#include <memory>
#include <optional>

#include "app/app_delegate.h"
#include "app/controller.h"
#include "program/archive_and_features.h"
#include "program/qt_platform.h"
#include "ui_qt/windows/outlet_windows.h"
#include "ui_qt/windows/window_state.h"

namespace program {

// The application's names, icon-file name and quit rule; a status to end
// with when the arguments are refused.
std::optional<int> describeApplication();

// Builds the windows, each where the operator left it last time, and shows
// the main window at once (painted during the probes' pauses) with nothing
// that sends a reader command usable before the reader is known.
std::unique_ptr<ui_qt::OutletWindows> buildWindows(ArchiveAndFeatures& parts, QtPlatform& services,
                                                   ui_qt::WindowStates& windowStates);

// Outlets, actions and features to the controller; closing the main window
// and quitting reach the delegate.
void connectWindows(app::SerialPortDemoController& controller, ui_qt::OutletWindows& windows,
                    ArchiveAndFeatures& parts, QtPlatform& services, ui_qt::WindowStates& windowStates,
                    app::AppDelegate& delegate);

}  // namespace program
