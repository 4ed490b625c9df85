#include "ui_qt/history/history_feature.h"

#include <QAction>
#include <vector>

#include "analysis/reduction_exports.h"
#include "archive_qt/archive_service.h"
#include "exports/export_actions.h"
#include "qtcore/later.h"
#include "storage/archive_fault.h"
#include "ui_qt/accessibility/accessibility.h"
#include "ui_qt/history/history_exporter.h"
#include "ui_qt/history/history_window.h"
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

HistoryFeature::HistoryFeature(archive_qt::ArchiveService& archive) : archive_(archive) {
    window_ = std::make_unique<HistoryWindow>(archive);
    window_->setObjectName(QStringLiteral("historyWindow"));
    // A window to a screen reader, which announces it when it opens.
    a11y::window(window_.get());
    exporter_ = std::make_unique<HistoryExporter>(archive.localFile());
    // A read with a plate layout exports its reduction beside its values.
    exporter_->setExtras(analysis::layoutExtras);
}

HistoryFeature::~HistoryFeature() = default;

void HistoryFeature::serverChanged() { window_->setServerChosen(archive_.config().server.has_value()); }

void HistoryFeature::connect(ReadShower shower, const core::Platform& platform, core::LayoutStore* layouts,
                             QAction* menuEntry) {
    auto host = std::make_shared<ReadShower>(std::move(shower));
    archive_qt::ArchiveService* archive = &archive_;
    HistoryWindow* history = window_.get();
    QObject::connect(archive, &archive_qt::ArchiveService::stored, history, [history](const QString&) {
        history->readArchived();
    });
    QObject::connect(archive, &archive_qt::ArchiveService::pendingChanged, history, &HistoryWindow::setPendingCount);
    QObject::connect(history, &HistoryWindow::openRead, history, [host, archive](const QString& id) {
        qtcore::later([host, archive, id = id.toStdString()] {
            auto loaded = archive->load(id);
            if (!loaded.ok()) {
                host->alert(historyAlert(loaded.fault));
                return;
            }
            const std::string title = loaded.value.dateLabel;
            host->show(std::move(loaded.value), title);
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
        if (exporter->busy()) return;
        std::vector<std::string> chosen;
        for (const QString& id : ids) chosen.push_back(id.toStdString());
        const std::string name = chosen.size() == 1 ? "Read" : "Reads";
        exports::chooseHistoryExport(name, *exportServices, [host, history, exporter, exportServices, chosen](
                                                                exports::ExportFormat format, const std::string& path) {
            const int total = static_cast<int>(chosen.size());
            const bool started = exporter->start(chosen, format, path,
                                                 [host, history, exportServices, path](const HistoryExporter::Outcome& o) {
                history->exportEnded();
                if (o.cancelled) return;
                qtcore::later([host, exportServices, path, o] {
                    if (o.archiveFault)
                        host->alert(storage::alertFor(o.archiveFault, storage::FaultPlace::LocalArchive));
                    else
                        exports::reportExport(exportServices->alerts, path, o.result);
                });
            });
            if (started) history->exportStarted(total);
        });
    });
    serverChanged();
    QObject::connect(history, &HistoryWindow::sendEarlierReads, history, [host, archive] {
        qtcore::later([host, archive] {
            const storage::Result<std::int64_t> queued = archive->sendEarlierReads();
            if (!queued.ok()) host->alert(storage::alertFor(queued.fault, storage::FaultPlace::LocalArchive));
        });
    });
    QObject::connect(history, &HistoryWindow::archiveFault, history, [host](const storage::Fault& fault) {
        qtcore::later([host, fault] { host->alert(historyAlert(fault)); });
    });
    // A read gets a saved layout (or none) and is shown with it.
    if (layouts)
        QObject::connect(history, &HistoryWindow::changeLayout, history, [host, archive, history, layouts](const QString& id) {
            const auto name = chooseLayout(history, layouts->names());
            if (!name) return;
            const std::string text = name->empty() ? "" : layouts->text(*name).value_or("");
            if (const storage::Fault fault = archive->setLayout(id.toStdString(), text); fault) {
                qtcore::later([host, fault] { host->alert(storage::alertFor(fault, storage::FaultPlace::LocalArchive)); });
                return;
            }
            emit history->openRead(id);
        });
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
