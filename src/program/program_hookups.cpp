#include "program/program_hookups.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <mutex>

#include "analysis/reduction_exports.h"
#include "analysis/kinetic_table.h"
#include "analysis/layout_file.h"
#include "analysis/reduction_settings.h"
#include "app/controller.h"
#include "export/export_actions.h"
#include "qt/about_dialog.h"
#include "qt/accessibility.h"
#include "qt/archive_server_dialog.h"
#include "qt/reader_dialog.h"
#include "qt/archive_service.h"
#include "qt/background_series_writer.h"
#include "qt/history_exporter.h"
#include "qt/history_window.h"
#include "qt/layout_chooser.h"
#include "qt/layout_editor_window.h"
#include "qt/main_menu.h"
#include "qt/modal_gate.h"
#include "qt/qt_printer.h"
#include "qt/qt_series_view.h"
#include "qt/qt_settings_store.h"
#include "qt/qt_windows.h"
#include "qt/results_window.h"
#include "qt/series_loader.h"
#include "qt/series_window.h"
#include "qt/set_aside_dialog.h"
#include "qt/server_history.h"
#include "qt/settings_window.h"
#include "qt/setup_window.h"
#include "series/series_export.h"

namespace program {

namespace {
// A layout file names at most 96 wells: far less than this.
constexpr std::size_t kLayoutFileLimit = 256 * 1024;

// Whatever the archive's thread or a window reports waits, like reader
// data, for the dialogue's pause or an open alert to end.
template <class F>
void later(F f) {
    ui_qt::ModalGate::instance().deliver(std::function<void()>(std::move(f)));
}

// A fault met while looking through the archive: nothing was being stored,
// so the alert tells the archive's own words, not that a read is not archived.
ui::Alert historyAlert(const storage::Fault& fault) {
    ui::Alert alert = storage::alertFor(fault, storage::FaultPlace::LocalArchive);
    alert.informative = fault.detail;
    return alert;
}

// The archive's news (from its sending thread's outcomes) reaches the
// controller as reader data does: never inside a pause or an open alert.
class HeldArchiveListener : public storage::ArchiveListener {
public:
    explicit HeldArchiveListener(storage::ArchiveListener& target) : target_(target) {}
    void pendingChanged(std::int64_t waiting) override {
        later([t = &target_, waiting] { t->pendingChanged(waiting); });
    }
    void serverFault(const storage::Fault& fault) override {
        later([t = &target_, fault] { t->serverFault(fault); });
    }
    void serverBack() override {
        later([t = &target_] { t->serverBack(); });
    }

private:
    storage::ArchiveListener& target_;
};

void connectAction(QAction* action, std::function<void()> run) {
    if (!action) return;
    QObject::connect(action, &QAction::triggered, action, [run = std::move(run)] { run(); });
}

void enable(QAction* action, std::function<void()> run) {
    connectAction(action, std::move(run));
    if (action) action->setEnabled(true);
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
            const std::lock_guard<std::mutex> hold(mutex_);
            options = options_;
        }
        return analysis::layoutExtrasWith(read, options);
    }

private:
    mutable std::mutex mutex_;
    analysis::ReductionOptions options_;
};

ProgramHookups::ProgramHookups() = default;
ProgramHookups::~ProgramHookups() {
    if (archive_) archive_->setListener(nullptr);
}

void ProgramHookups::build(ui_qt::QtWindows& windows) {
    settings_ = std::make_unique<ui_qt::QtSettingsStore>();
    archive_ = std::make_unique<ui_qt::ArchiveService>(ui_qt::defaultArchiveConfig(*settings_, &serverProblem_));
    openFault_ = archive_->open();
    recorder_ = std::make_unique<storage::ArchiveRecorder>(*archive_, ui_qt::currentProvenance());
    history_ = std::make_unique<ui_qt::HistoryWindow>(*archive_);
    history_->setObjectName(QStringLiteral("historyWindow"));
    // A window to a screen reader, which announces it when it opens.
    ui_qt::a11y::window(history_.get());
    seriesView_ = std::make_unique<ui_qt::QtSeriesView>(windows.mainWindow());
    seriesWriter_ = std::make_unique<ui_qt::BackgroundSeriesWriter>();
    exporter_ = std::make_unique<ui_qt::HistoryExporter>(archive_->localFile());
    // A read with a plate layout exports its reduction beside its values,
    // reduced as the results window shows it.
    exportReduction_ = std::make_shared<ExportReduction>();
    exportReduction_->set(analysis::storedReductionOptions(*settings_));
    exporter_->setExtras([reduction = exportReduction_](const core::ReadOut& read) { return reduction->extrasOf(read); });
}

void ProgramHookups::connect(app::SerialPortDemoController& controller, ui_qt::QtWindows& windows,
                             const core::Platform& platform) {
    app::SerialPortDemoController* c = &controller;
    controller.setArchive(recorder_.get());
    archiveListener_ = std::make_unique<HeldArchiveListener>(controller);
    archive_->setListener(archiveListener_.get());
    ui_qt::ArchiveService* archive = archive_.get();
    ui_qt::HistoryWindow* history = history_.get();
    QObject::connect(archive, &ui_qt::ArchiveService::stored, history, [history](const QString&) {
        history->readArchived();
    });
    QObject::connect(archive, &ui_qt::ArchiveService::pendingChanged, history, &ui_qt::HistoryWindow::setPendingCount);
    QObject::connect(history, &ui_qt::HistoryWindow::openRead, history, [this, c, archive](const QString& id) {
        later([this, c, archive, id = id.toStdString()] {
            auto loaded = archive->load(id);
            // Another PC's read: from the lab's server, on its thread.
            if (loaded.fault.kind == storage::FaultKind::NotFound && serverHistory_) {
                serverHistory_->load(id, [c](const storage::Result<core::ReadOut>& fromServer) {
                    if (!fromServer.ok()) {
                        c->runAlert(storage::alertFor(fromServer.fault, storage::FaultPlace::Server));
                        return;
                    }
                    core::ReadOut read = fromServer.value;
                    const std::string title = read.dateLabel;
                    c->showRead(std::move(read), title);
                });
                return;
            }
            if (!loaded.ok()) {
                c->runAlert(historyAlert(loaded.fault));
                return;
            }
            const std::string title = loaded.value.dateLabel;
            c->showRead(std::move(loaded.value), title);
        });
    });
    // A series' row: its series window again, with every read of it.
    QObject::connect(history, &ui_qt::HistoryWindow::openSeries, history, [this, c, archive](const QString& id) {
        later([this, c, archive, id = id.toStdString()] {
            const auto show = [this](const series::Series& found) {
                series_ = found;
                seriesView_->showSeries(*series_);
                seriesView_->present();
            };
            storage::Result<series::Series> found = ui_qt::loadSeries(*archive, id);
            if (found.fault.kind == storage::FaultKind::NotFound && serverHistory_) {
                serverHistory_->loadSeries(id, [c, show](const storage::Result<series::Series>& fromServer) {
                    if (!fromServer.ok()) {
                        c->runAlert(storage::alertFor(fromServer.fault, storage::FaultPlace::Server));
                        return;
                    }
                    show(fromServer.value);
                });
                return;
            }
            if (!found.ok()) {
                c->runAlert(historyAlert(found.fault));
                return;
            }
            show(found.value);
        });
    });
    // The reads chosen in the history, exported on the exporter's thread
    // one at a time as it loads them; the window shows how far it is.
    const core::Platform* exportServices = &platform;
    ui_qt::HistoryExporter* exporter = exporter_.get();
    QObject::connect(exporter, &ui_qt::HistoryExporter::progressed, history, &ui_qt::HistoryWindow::setExportProgress);
    QObject::connect(history, &ui_qt::HistoryWindow::cancelExport, exporter, &ui_qt::HistoryExporter::cancel);
    QObject::connect(history, &ui_qt::HistoryWindow::exportReads, history,
                     [c, history, exporter, exportServices](const QStringList& ids) {
        if (exporter->busy()) return;
        std::vector<std::string> chosen;
        for (const QString& id : ids) chosen.push_back(id.toStdString());
        const std::string name = chosen.size() == 1 ? "Read" : "Reads";
        exports::chooseHistoryExport(name, *exportServices, [c, history, exporter, exportServices, chosen](
                                                                exports::ExportFormat format, const std::string& path) {
            const int total = static_cast<int>(chosen.size());
            const bool started = exporter->start(chosen, format, path,
                                                 [c, history, exportServices, path](const ui_qt::HistoryExporter::Outcome& o) {
                history->exportEnded();
                if (o.cancelled) return;
                later([c, exportServices, path, o] {
                    if (o.archiveFault)
                        c->runAlert(storage::alertFor(o.archiveFault, storage::FaultPlace::LocalArchive));
                    else
                        exports::reportExport(exportServices->alerts, path, o.result);
                });
            });
            if (started) history->exportStarted(total);
        });
    });
    history->setServerChosen(archive->config().server.has_value());
    QObject::connect(history, &ui_qt::HistoryWindow::sendEarlierReads, history, [c, archive] {
        later([c, archive] {
            if (const storage::Fault fault = archive->sendEarlierReads(); fault)
                c->runAlert(storage::alertFor(fault, storage::FaultPlace::LocalArchive));
        });
    });
    QObject::connect(archive, &ui_qt::ArchiveService::earlierReadsQueued, history,
                     [history](qint64 queued, qint64 present) {
                         later([history, queued, present] { history->earlierReadsQueued(queued, present); });
                     });
    QObject::connect(archive, &ui_qt::ArchiveService::earlierReadsProgress, history, [history](qint64 done, qint64 total) {
        later([history, done, total] { history->setEarlierProgress(done, total); });
    });
    useServer(archive->config().server);
    QObject::connect(history, &ui_qt::HistoryWindow::archiveFault, history, [c](const storage::Fault& fault) {
        later([c, fault] { c->runAlert(historyAlert(fault)); });
    });
    // What the server refused, in a dialog of its own: sent again, or
    // exported as History's chosen reads are.
    QObject::connect(history, &ui_qt::HistoryWindow::showSetAside, history, [archive, history] {
        ui_qt::SetAsideDialog dialog(*archive, history);
        QObject::connect(&dialog, &ui_qt::SetAsideDialog::exportReads, history, &ui_qt::HistoryWindow::exportReads);
        QObject::connect(&dialog, &ui_qt::SetAsideDialog::archiveFault, history, &ui_qt::HistoryWindow::archiveFault);
        const ui_qt::ModalGate::Scope held;
        dialog.exec();
    });
    // Reads the local file would not take are kept in memory; History
    // counts them beside those waiting for the server.
    controller.addReadOutObserver([this](core::ReadOut&) {
        if (history_ && recorder_) history_->setNotArchivedCount(static_cast<qint64>(recorder_->kept()));
    });

    // The lab's server, from the settings window; the environment wins.
    auto* settingsWindow = windows.settingsWindow()->findChild<QPushButton*>(QStringLiteral("archiveServerButton"));
    ui_qt::QtSettingsStore* settings = settings_.get();
    if (settingsWindow)
        QObject::connect(settingsWindow, &QPushButton::clicked, settingsWindow, [this, settings, archive, history, windows = &windows] {
            ui_qt::ArchiveServerDialog dialog(*settings, windows->settingsWindow());
            QObject::connect(&dialog, &ui_qt::ArchiveServerDialog::serverChosen, &dialog,
                             [this, archive, history](const std::optional<storage::ServerAddress>& address) {
                                 if (qEnvironmentVariableIsEmpty("PLATEREADER_ARCHIVE_SERVER"))
                                     archive->setServer(address);
                                 history->setServerChosen(archive->config().server.has_value());
                                 useServer(archive->config().server);
                             });
            const ui_qt::ModalGate::Scope held;
            dialog.exec();
        });

    // The reader's adapter and name, kept apart from the reader's settings.
    auto* readerButton = windows.settingsWindow()->findChild<QPushButton*>(QStringLiteral("readerAdapterButton"));
    if (readerButton && platform.readerMemory)
        QObject::connect(readerButton, &QPushButton::clicked, readerButton,
                         [memory = platform.readerMemory, windows = &windows] {
                             ui_qt::ReaderDialog dialog(*memory, windows->settingsWindow());
                             const ui_qt::ModalGate::Scope held;
                             dialog.exec();
                         });

    // Repeated reads feed the series window as they arrive.
    controller.addReadOutObserver([this](core::ReadOut& read) {
        if (!read.seriesId.empty()) seriesRead(read);
    });
    ui_qt::QtSeriesView* view = seriesView_.get();
    ui_qt::BackgroundSeriesWriter* writer = seriesWriter_.get();
    const core::Platform* services = &platform;
    view->setExportHandler([this, writer, services](series::ExportForm form) {
        if (!series_ || !services->panels) return;
        services->panels->beginSaveAs(series::proposedFileName(*series_, form), {series::nameFilter(form)},
                                    [this, writer, services, form](std::optional<ui::SaveChoice> choice) {
                                        if (!choice || !series_) return;
                                        const auto path = std::optional<std::string>(choice->path);
                                        writer->write(*series_, form, *path, exportExtras(),
                                                      [services, path](const ui::FileWrite& r) {
                                            if (!r.ok && services->alerts)
                                                later([services, path, r] {
                                                    services->alerts->runModal({"Could not save", *path + "\n" + r.error, {}});
                                                });
                                        });
                                    });
    });

    // The series report: as a PDF file chosen here, or on paper.
    view->whenBuilt([services](ui_qt::SeriesWindow* window) {
        QObject::connect(window, &ui_qt::SeriesWindow::reportRequested, window, [window, services] {
            if (!services->panels) return;
            std::string name = series::proposedFileName(window->series(), series::ExportForm::Xlsx);
            name.replace(name.size() - 5, 5, ".pdf");
            services->panels->beginSaveAs(name, {exports::kPdfNameFilter}, [window, services](std::optional<ui::SaveChoice> choice) {
                if (!choice) return;
                const ui::PrintOutcome done = window->exportReportPdf(QString::fromStdString(choice->path));
                if (done.failed() && services->alerts)
                    later([services, path = choice->path, done] {
                        services->alerts->runModal({"Could not save", path + "\n" + done.error, {}});
                    });
            });
        });
        // A layout file groups the series' wells: read, checked, applied.
        QObject::connect(window, &ui_qt::SeriesWindow::layoutRequested, window, [window, services] {
            if (!services->panels || !services->files) return;
            services->panels->beginOpen([window, services](std::optional<std::string> path) {
                if (!path) return;
                const ui::FileRead file = services->files->read(*path, kLayoutFileLimit);
                std::string error = file.ok ? std::string() : file.error;
                if (file.ok && file.bytes.size() > kLayoutFileLimit) error = "The file is too large for a layout.";
                if (error.empty()) {
                    const analysis::LayoutParse parsed = analysis::parseLayout(file.bytes);
                    if (parsed.layout)
                        window->setPlateLayout(*parsed.layout);
                    else
                        error = parsed.error;
                }
                if (!error.empty() && services->alerts)
                    later([services, message = *path + "\n" + error] {
                        services->alerts->runModal({"Could not load", message, {}});
                    });
            });
        });
        QObject::connect(window, &ui_qt::SeriesWindow::printRequested, window, [window, services] {
            const ui::PrintOutcome done = window->printReport();
            if (done.failed() && services->alerts)
                later([services, done] { services->alerts->runModal({"Could not print", done.error, {}}); });
        });
    });

    const ui_qt::MainMenuActions& menu = windows.menu();
    // Enabled with Save (see QtWindows).
    connectAction(menu.exportData, [c] { c->exportData(); });
    connectAction(menu.exportPdf, [c] { c->exportPdf(); });
    enable(menu.history, [history] {
        history->show();
        history->raise();
        history->activateWindow();
    });
    enable(menu.series, [view] { view->present(); });

    // The plate layouts: edited in their window, chosen in the set-up window.
    if (platform.layouts) {
        core::LayoutStore* layouts = platform.layouts;
        layoutEditor_ = std::make_unique<ui_qt::LayoutEditorWindow>(*layouts);
        auto* setup = qobject_cast<ui_qt::SetupWindow*>(windows.setupWindow());
        if (setup) setup->setLayoutNames(layouts->names());
        ui_qt::LayoutEditorWindow* editor = layoutEditor_.get();
        QObject::connect(editor, &ui_qt::LayoutEditorWindow::saved, editor, [setup, layouts] {
            if (setup) setup->setLayoutNames(layouts->names());
        });
        // From the history: a read gets a saved layout (or none) and is shown with it.
        QObject::connect(history, &ui_qt::HistoryWindow::changeLayout, history,
                         [c, archive, history, layouts](const QString& id) {
                             const auto name = ui_qt::chooseLayout(history, layouts->names());
                             if (!name) return;
                             const std::string text = name->empty() ? "" : layouts->text(*name).value_or("");
                             if (const storage::Fault fault = archive->setLayout(id.toStdString(), text); fault) {
                                 later([c, fault] {
                                     c->runAlert(storage::alertFor(fault, storage::FaultPlace::LocalArchive));
                                 });
                                 return;
                             }
                             emit history->openRead(id);
                         });
        enable(menu.layouts, [editor] {
            editor->refreshNames();
            editor->show();
            editor->raise();
            editor->activateWindow();
        });
    }
    // The curve model and CV limit chosen in the results window: kept in
    // the settings, and the print-out and every export reduce as it does.
    if (auto* results = qobject_cast<ui_qt::ResultsWindow*>(windows.resultsWindow())) {
        auto* printer = dynamic_cast<ui_qt::QtPrinter*>(platform.printer);
        const auto apply = [c, printer, reduction = exportReduction_](const analysis::ReductionOptions& options) {
            c->setReductionOptions(options);
            if (printer) printer->setReductionOptions(options);
            reduction->set(options);
        };
        const analysis::ReductionOptions stored = analysis::storedReductionOptions(*settings);
        results->setReductionOptions(stored);
        apply(stored);
        QObject::connect(results, &ui_qt::ResultsWindow::reductionOptionsChosen, results,
                         [settings, apply](const analysis::ReductionOptions& options) {
                             analysis::storeReductionOptions(*settings, options);
                             apply(options);
                         });
    }
    if (auto* heatMap = windows.resultsWindow()->findChild<QCheckBox*>(QStringLiteral("heatMap"))) {
        menu.heatMap->setCheckable(true);
        QObject::connect(heatMap, &QCheckBox::toggled, menu.heatMap, &QAction::setChecked);
        enable(menu.heatMap, [heatMap, results = windows.resultsWindow()] {
            results->show();
            heatMap->click();
        });
    }

    // What could not be opened is told once the windows are up.
    if (openFault_)
        later([c, effects = recorder_->openFailed(openFault_)] { c->applyArchiveEffects(effects); });
    if (!serverProblem_.empty())
        later([c, problem = serverProblem_] { c->runAlert({storage::kServerNotUsedMessage, problem, {}}); });
}

void ProgramHookups::useServer(const std::optional<storage::ServerAddress>& server) {
    if (serverHistory_ && server && serverHistory_->server() == *server) return;
    history_->setServerHistory(nullptr);
    exporter_->setServer(std::nullopt);
    serverHistory_.reset();
    if (!server) return;
    serverHistory_ = std::make_unique<ui_qt::ServerHistory>(archive_->localFile(), *server,
                                                            archive_->config().connectTimeoutSeconds);
    exporter_->setServer(serverHistory_->serverTarget());
    history_->setServerHistory(serverHistory_.get());
}

std::string ProgramHookups::finish() {
    if (!recorder_) return {};
    recorder_->retryKept();
    return storage::lostText(recorder_->kept());
}

// What goes with every series export: the parameter table as the series
// window groups it, worked out from the series' reads, and the version.
series::ExportExtras ProgramHookups::exportExtras() const {
    series::ExportExtras extras;
    extras.programVersion = ui_qt::programVersion().toStdString();
    if (!series_) return extras;
    analysis::Layout layout;
    analysis::KineticOptions options;
    if (ui_qt::SeriesWindow* window = seriesView_->window()) {
        layout = window->plateLayout();
        options.window = window->slopeWindow();
    }
    extras.parameters = analysis::kineticTable(analysis::seriesKinetics(*series_, layout, options), layout);
    return extras;
}

void ProgramHookups::seriesRead(const core::ReadOut& read) {
    if (!series_ || series_->id() != read.seriesId) series_.emplace(read.seriesId);
    series_->append(read);
    seriesView_->appendRead(read);
}

}  // namespace program
