#pragma once
// What the program adds around the controller: the archive with its history
// and server settings, the series window, and the menu entries that reach
// them. Built in the first probe's pause; lives as long as the program.
#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "core/platform.h"
#include "series/series.h"
#include "series/series_details.h"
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
class BackgroundSeriesWriter;
class HistoryExporter;
class HistoryWindow;
class LayoutEditorWindow;
class QtSeriesView;
class OutletWindows;
}  // namespace ui_qt

namespace program {

class ProgramHookups {
public:
    ProgramHookups();
    ~ProgramHookups();
    ProgramHookups(const ProgramHookups&) = delete;
    ProgramHookups& operator=(const ProgramHookups&) = delete;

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
    void seriesRead(const core::ReadOut& read);
    series::ExportExtras exportExtras() const;

    std::unique_ptr<qtcore::QtSettingsStore> settings_;
    std::unique_ptr<archive_qt::ArchiveService> archive_;
    std::unique_ptr<storage::ArchiveRecorder> recorder_;
    std::unique_ptr<ui_qt::HistoryWindow> history_;
    std::unique_ptr<ui_qt::QtSeriesView> seriesView_;
    std::unique_ptr<ui_qt::BackgroundSeriesWriter> seriesWriter_;
    std::unique_ptr<ui_qt::LayoutEditorWindow> layoutEditor_;
    std::unique_ptr<storage::ArchiveListener> archiveListener_;
    std::optional<series::Series> series_;
    storage::Fault openFault_;
    std::string serverProblem_;
    // Last, so that it ends (an export under way cancelled) before the rest.
    std::unique_ptr<ui_qt::HistoryExporter> exporter_;
};

}  // namespace program
