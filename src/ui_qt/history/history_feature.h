#pragma once
// The history window over the archive: a read archived shows up in it, a
// read chosen opens in the results window, reads chosen are exported on the
// exporter's thread, earlier reads go to the lab's server, and a read gets a
// saved plate layout. Whatever the archive or the window reports waits, like
// reader data, for the dialogue's pause or an open alert to end.
#include <functional>
#include <memory>
#include <string>

#include "core/alerts.h"
#include "core/layout_store.h"
#include "core/platform.h"
#include "core/read_out.h"
#include "series/series.h"
#include "storage/server_address.h"

namespace analysis {
struct ReductionOptions;
}

class QAction;

namespace archive_qt {
class ArchiveService;
}

namespace ui_qt {

class ExportReduction;
class HistoryExporter;
class HistoryWindow;
class ServerHistory;

// What the history asks of the program: an alert, a read shown, a series
// shown in the series window.
struct ReadShower {
    std::function<void(const ui::Alert& alert)> alert;
    std::function<void(core::ReadOut read, const std::string& title)> show;
    std::function<void(const series::Series& found)> showSeries;
};

class HistoryFeature {
public:
    // Builds the window (hidden) over the archive's local file.
    explicit HistoryFeature(archive_qt::ArchiveService& archive);
    ~HistoryFeature();
    HistoryFeature(const HistoryFeature&) = delete;
    HistoryFeature& operator=(const HistoryFeature&) = delete;

    HistoryWindow& window() const { return *window_; }

    // Ties the window to the archive, the program and the menu's History
    // entry; with `layouts`, a read can be given a saved layout.
    void connect(ReadShower shower, const core::Platform& platform, core::LayoutStore* layouts, QAction* menuEntry);
    // After the lab's server is chosen or given up: History lists the
    // lab's reads from it (none: this PC's).
    void serverChanged();
    // How a read with a layout is reduced in its exports: as the results
    // window shows it.
    void setReductionOptions(const analysis::ReductionOptions& options);

private:
    void useServer(const std::optional<storage::ServerAddress>& server);

    archive_qt::ArchiveService& archive_;
    std::unique_ptr<HistoryWindow> window_;
    std::shared_ptr<ExportReduction> exportReduction_;
    std::unique_ptr<ServerHistory> serverHistory_;
    // Last, so that it ends (an export under way cancelled) before the rest.
    std::unique_ptr<HistoryExporter> exporter_;
};

}  // namespace ui_qt
