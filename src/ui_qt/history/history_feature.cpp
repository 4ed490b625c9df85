/*
 * Wires the history window to the archive, the lab's server and the program's callbacks. A read or
 * series is looked for on this PC first, and on the server only when the answer is NotFound and a
 * server is set; other faults become alerts. The constructor builds the window and the exporter,
 * connect() then ties the signals and applies the configured server, and serverChanged() swaps the
 * server later on. An export passes from the chooser to the exporter's thread and comes back to
 * the window as progress and an outcome.
 */
#include "ui_qt/history/history_feature.h"

#include <QAction>
#include <mutex>
#include <vector>

#include "analysis/reduction_exports.h"
#include "archive_qt/archive_service.h"
#include "exports/export_actions.h"
#include "qtcore/later.h"
#include "storage/archive_fault.h"
#include "ui_qt/accessibility/accessibility.h"
#include "qtcore/modal_gate.h"
#include "ui_qt/history/history_exporter.h"
#include "ui_qt/history/history_window.h"
#include "ui_qt/history/series_loader.h"
#include "ui_qt/history/server_history.h"
#include "ui_qt/history/set_aside_dialog.h"
#include "ui_qt/layouts/layout_chooser.h"

namespace ui_qt {

namespace {
// A fault met while looking through the archive: nothing was being stored,
// so the alert tells the archive's own words, not that a read is not archived.
ui::Alert historyAlert(const storage::Fault& fault) {
    ui::Alert alert = storage::alertFor(fault, storage::FaultPlace::LocalArchive);
    alert.informative = fault.detail;
    return alert;
}
}  // namespace

// What a read's layout adds to the history's exports, reduced with the
// options of the moment: the exporter's thread asks while the window may
// change them.
class ExportReduction {
public:
    void set(const analysis::ReductionOptions& options) {
        const std::lock_guard<std::mutex> hold(mutex_);
        options_ = options;
    }
    std::optional<exports::ReadExtras> extrasOf(const core::ReadOut& read) const {
        analysis::ReductionOptions options;
        {
            // The lock covers the copy only. The reduction runs on that copy, so the window never
            // waits for a reduction to change the options, and one read is never reduced with
            // half-changed options.
            const std::lock_guard<std::mutex> hold(mutex_);
            options = options_;
        }
        return analysis::layoutExtrasWith(read, options);
    }

private:
    mutable std::mutex mutex_;
    analysis::ReductionOptions options_;
};

HistoryFeature::HistoryFeature(archive_qt::ArchiveService& archive) : archive_(archive) {
    window_ = std::make_unique<HistoryWindow>(archive);
    window_->setObjectName(QStringLiteral("historyWindow"));
    // A window to a screen reader, which announces it when it opens.
    a11y::window(window_.get());
    exporter_ = std::make_unique<HistoryExporter>(archive.localFile());
    // A read with a plate layout exports its reduction beside its values,
    // reduced as the results window shows it.
    exportReduction_ = std::make_shared<ExportReduction>();
    // The exporter's function shares ownership of the reduction, so it stays valid on the
    // exporter's thread whatever order the members end in. Changed options reach the reads still
    // to be exported, also those of an export under way.
    exporter_->setExtras([reduction = exportReduction_](const core::ReadOut& read) { return reduction->extrasOf(read); });
}

HistoryFeature::~HistoryFeature() = default;

void HistoryFeature::setReductionOptions(const analysis::ReductionOptions& options) { exportReduction_->set(options); }

// Called at the end of the wiring and again after each change of the server. It reads the
// archive's configuration, so that must hold the new server before the call.
void HistoryFeature::serverChanged() {
    window_->setServerChosen(archive_.config().server.has_value());
    useServer(archive_.config().server);
}

// The same server again changes nothing, so its connection and the rows shown stay. Otherwise the
// window and the exporter let go of the old server before it is destroyed, because the window is
// given a plain pointer to it. The new one is handed out only once it is built. An export under
// way keeps the server it was started with.
void HistoryFeature::useServer(const std::optional<storage::ServerAddress>& server) {
    if (serverHistory_ && server && serverHistory_->server() == *server) return;
    window_->setServerHistory(nullptr);
    exporter_->setServer(std::nullopt);
    serverHistory_.reset();
    if (!server) return;
    serverHistory_ = std::make_unique<ServerHistory>(archive_.localFile(), *server, archive_.config().connectTimeoutSeconds);
    exporter_->setServer(serverHistory_->serverTarget());
    window_->setServerHistory(serverHistory_.get());
}

// Meant to be called once: a second call would connect the signals again and each request would be
// handled twice. The callbacks are moved into one shared object, since the handlers and their
// delayed or server answers outlive this call.
void HistoryFeature::connect(ReadShower shower, const core::Platform& platform, core::LayoutStore* layouts,
                             QAction* menuEntry) {
    auto host = std::make_shared<ReadShower>(std::move(shower));
    archive_qt::ArchiveService* archive = &archive_;
    HistoryWindow* history = window_.get();
    QObject::connect(archive, &archive_qt::ArchiveService::stored, history, [history](const QString&) {
        history->readArchived();
    });
    QObject::connect(archive, &archive_qt::ArchiveService::pendingChanged, history, &HistoryWindow::setPendingCount);
    QObject::connect(history, &HistoryWindow::openRead, history, [this, host, archive](const QString& id) {
        // The id is copied into the delayed call, as the signal's argument may be gone by the time
        // it runs.
        qtcore::later([this, host, archive, id = id.toStdString()] {
            auto loaded = archive->load(id);
            // Another PC's read: from the lab's server, on its thread.
            if (loaded.fault.kind == storage::FaultKind::NotFound && serverHistory_) {
                serverHistory_->load(id, [host](const storage::Result<core::ReadOut>& fromServer) {
                    if (!fromServer.ok()) {
                        host->alert(storage::alertFor(fromServer.fault, storage::FaultPlace::Server));
                        return;
                    }
                    // The answer is const, so the read is copied before it can be moved on. Its
                    // label is taken first because the move may leave the read without one.
                    core::ReadOut read = fromServer.value;
                    const std::string title = read.dateLabel;
                    host->show(std::move(read), title);
                });
                return;
            }
            if (!loaded.ok()) {
                host->alert(historyAlert(loaded.fault));
                return;
            }
            const std::string title = loaded.value.dateLabel;
            host->show(std::move(loaded.value), title);
        });
    });
    // A series' row: its series window again, with every read of it.
    QObject::connect(history, &HistoryWindow::openSeries, history, [this, host, archive](const QString& id) {
        qtcore::later([this, host, archive, id = id.toStdString()] {
            // The same path as for a single read: only NotFound leads to the server. A damaged or
            // locked archive is told as a fault of this PC and not hidden behind a server's
            // answer.
            storage::Result<series::Series> found = loadSeries(*archive, id);
            if (found.fault.kind == storage::FaultKind::NotFound && serverHistory_) {
                serverHistory_->loadSeries(id, [host](const storage::Result<series::Series>& fromServer) {
                    if (!fromServer.ok()) {
                        host->alert(storage::alertFor(fromServer.fault, storage::FaultPlace::Server));
                        return;
                    }
                    if (host->showSeries) host->showSeries(fromServer.value);
                });
                return;
            }
            if (!found.ok()) {
                host->alert(historyAlert(found.fault));
                return;
            }
            if (host->showSeries) host->showSeries(found.value);
        });
    });
    // The reads chosen in the history, exported on the exporter's thread
    // one at a time as it loads them; the window shows how far it is.
    const core::Platform* exportServices = &platform;
    HistoryExporter* exporter = exporter_.get();
    QObject::connect(exporter, &HistoryExporter::progressed, history, &HistoryWindow::setExportProgress);
    QObject::connect(history, &HistoryWindow::cancelExport, exporter, &HistoryExporter::cancel);
    QObject::connect(history, &HistoryWindow::exportReads, history,
                     [host, history, exporter, exportServices](const QStringList& ids) {
        // Checked before the chooser opens, so that nobody picks a format and a file for an export
        // that could not start. start() checks again, since another export may have begun while
        // the choice was being made.
        if (exporter->busy()) return;
        std::vector<std::string> chosen;
        for (const QString& id : ids) chosen.push_back(id.toStdString());
        const std::string name = chosen.size() == 1 ? "Read" : "Reads";
        exports::chooseHistoryExport(name, *exportServices, [host, history, exporter, exportServices, chosen](
                                                                exports::ExportFormat format, const std::string& path) {
            const int total = static_cast<int>(chosen.size());
            const bool started = exporter->start(chosen, format, path,
                                                 [host, history, exportServices, path](const HistoryExporter::Outcome& o) {
                // Told before the cancelled check, so the window leaves its exporting state after
                // a cancel too. A cancelled export then ends without an alert.
                history->exportEnded();
                if (o.cancelled) return;
                qtcore::later([host, exportServices, path, o] {
                    // When the archive cannot be opened the exporter fills in both the fault and a
                    // failed result. Testing the fault first gives the alert about the archive
                    // rather than one about the export file.
                    if (o.archiveFault)
                        host->alert(storage::alertFor(o.archiveFault, storage::FaultPlace::LocalArchive));
                    else
                        exports::reportExport(exportServices->alerts, path, o.result);
                });
            });
            // The outcome is queued to the main loop, so even an export that ends at once cannot
            // call exportEnded() before this line has run.
            if (started) history->exportStarted(total);
        });
    });
    QObject::connect(history, &HistoryWindow::sendEarlierReads, history, [host, archive] {
        qtcore::later([host, archive] {
            if (const storage::Fault fault = archive->sendEarlierReads(); fault)
                host->alert(storage::alertFor(fault, storage::FaultPlace::LocalArchive));
        });
    });
    QObject::connect(archive, &archive_qt::ArchiveService::earlierReadsQueued, history,
                     [history](qint64 queued, qint64 present) {
                         qtcore::later([history, queued, present] { history->earlierReadsQueued(queued, present); });
                     });
    QObject::connect(archive, &archive_qt::ArchiveService::earlierReadsProgress, history,
                     [history](qint64 done, qint64 total) {
                         qtcore::later([history, done, total] { history->setEarlierProgress(done, total); });
                     });
    // Applies the server already configured, which no later change would announce.
    serverChanged();
    QObject::connect(history, &HistoryWindow::archiveFault, history, [host](const storage::Fault& fault) {
        qtcore::later([host, fault] { host->alert(historyAlert(fault)); });
    });
    // What the server refused, in a dialog of its own: sent again, or
    // exported as History's chosen reads are.
    QObject::connect(history, &HistoryWindow::showSetAside, history, [archive, history] {
        // The dialog's signals are passed on to the window's own, so an export or a fault from
        // here runs through the same handlers as one from the history. The gate is held for as
        // long as exec() runs its own event loop, and is released before the dialog is destroyed.
        SetAsideDialog dialog(*archive, history);
        QObject::connect(&dialog, &SetAsideDialog::exportReads, history, &HistoryWindow::exportReads);
        QObject::connect(&dialog, &SetAsideDialog::archiveFault, history, &HistoryWindow::archiveFault);
        const qtcore::ModalGate::Scope held;
        dialog.exec();
    });
    // A read gets a saved layout (or none) and is shown with it.
    if (layouts)
        QObject::connect(history, &HistoryWindow::changeLayout, history, [host, archive, history, layouts](const QString& id) {
            // No value means the choice was given up, and the read stays as it is. An empty name
            // means no layout, which is stored as an empty text.
            const auto name = chooseLayout(history, layouts->names());
            if (!name) return;
            const std::string text = name->empty() ? "" : layouts->text(*name).value_or("");
            if (const storage::Fault fault = archive->setLayout(id.toStdString(), text); fault) {
                qtcore::later([host, fault] { host->alert(storage::alertFor(fault, storage::FaultPlace::LocalArchive)); });
                return;
            }
            // Goes through the window's own signal, so the read is loaded afresh with the layout
            // just stored. A layout that could not be stored returns above and opens nothing.
            emit history->openRead(id);
        });
    // The entry is enabled last, once there is something for it to open. Raising and activating
    // bring forward a window that is already open behind others.
    if (menuEntry) {
        QObject::connect(menuEntry, &QAction::triggered, menuEntry, [history] {
            history->show();
            history->raise();
            history->activateWindow();
        });
        menuEntry->setEnabled(true);
    }
}

}  // namespace ui_qt
