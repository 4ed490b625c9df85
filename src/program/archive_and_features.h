#pragma once
// What the window program adds around the controller: the archive (the
// settings store it is configured from, the service, the recorder) and the
// feature windows over it: the history, the series window, the plate
// layouts, the settings window's dialogs. Built in the first probe's pause;
// lives as long as the program.
#include <memory>
#include <string>

#include "core/platform.h"
#include "storage/archive_fault.h"
#include "storage/archive_recorder.h"

namespace app {
class SerialPortDemoController;
}
namespace archive_qt {
class ArchiveService;
}
namespace qtcore {
class QtSettingsStore;
}
namespace ui_qt {
class HistoryFeature;
class LayoutsFeature;
class OutletWindows;
class SeriesFeature;
}  // namespace ui_qt

namespace program {

class ArchiveAndFeatures {
public:
    ArchiveAndFeatures();
    ~ArchiveAndFeatures();
    ArchiveAndFeatures(const ArchiveAndFeatures&) = delete;
    ArchiveAndFeatures& operator=(const ArchiveAndFeatures&) = delete;

    // Opens the local archive (never the network) and builds the windows.
    void build(ui_qt::OutletWindows& windows);
    // Ties them to the controller and the menu, and tells what went wrong
    // at opening once the event loop runs.
    void connect(app::SerialPortDemoController& controller, ui_qt::OutletWindows& windows,
                 const core::Platform& platform);
    // At quit: the reads that could not be archived are tried once more;
    // a line for those that still are not ("" for none).
    std::string finish();

private:
    std::unique_ptr<qtcore::QtSettingsStore> settings_;
    std::unique_ptr<archive_qt::ArchiveService> archive_;
    std::unique_ptr<storage::ArchiveRecorder> recorder_;
    std::unique_ptr<storage::ArchiveListener> archiveListener_;
    std::unique_ptr<ui_qt::SeriesFeature> series_;
    std::unique_ptr<ui_qt::LayoutsFeature> layouts_;
    storage::Fault openFault_;
    std::string serverProblem_;
    // Last, so that it ends (an export under way cancelled) before the rest.
    std::unique_ptr<ui_qt::HistoryFeature> history_;
};

}  // namespace program
