/*
 * Opens the archive of reads, builds the history, series and export objects over it, and ties them
 * to the controller, the menu and the other windows. build() comes before connect(), which takes
 * raw pointers from what build() made and hands them to Qt connections and callbacks. What the
 * archive or a window reports goes through later(), so it reaches the controller or an alert once
 * the modal gate lets it pass. Repeated reads gather in series_, from which the series exports are
 * written. finish() settles the outstanding writes at quit.
 */
#include "program/program_hookups.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

#include "analysis/reduction_exports.h"
#include "analysis/kinetic_table.h"
#include "analysis/layout_file.h"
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
#include "qt/qt_series_view.h"
#include "qt/qt_settings_store.h"
#include "qt/qt_windows.h"
#include "qt/results_window.h"
#include "qt/series_window.h"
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
    // std::function needs a callable that can be copied, so callers capture copies and plain
    // pointers, not a unique_ptr.
    ui_qt::ModalGate::instance().deliver(std::function<void()>(std::move(f)));
}

// A fault met while looking through the archive: nothing was being stored,
// so the alert tells the archive's own words, not that a read is not archived.
ui::Alert historyAlert(const storage::Fault& fault) {
    // The informative text alone is replaced; the rest of the alert stays as alertFor() made it
    // for the local archive.
    ui::Alert alert = storage::alertFor(fault, storage::FaultPlace::LocalArchive);
    alert.informative = fault.detail;
    return alert;
}

// The archive's news (from its sending thread's outcomes) reaches the
// controller as reader data does: never inside a pause or an open alert.
class HeldArchiveListener : public storage::ArchiveListener {
public:
    // The target is not owned: it must outlive this listener and any call still waiting in the
    // gate.
    explicit HeldArchiveListener(storage::ArchiveListener& target) : target_(target) {}
    void pendingChanged(std::int64_t waiting) override {
        // The target's address is captured, not `this`, so a waiting call does not depend on this
        // listener still being there.
        later([t = &target_, waiting] { t->pendingChanged(waiting); });
    }
    void serverFault(const storage::Fault& fault) override {
        // The fault is copied, since the caller's reference need not last until the call is
        // delivered.
        later([t = &target_, fault] { t->serverFault(fault); });
    }
    void serverBack() override {
        later([t = &target_] { t->serverBack(); });
    }
    void readWritten(const std::string& id) override {
        later([t = &target_, id] { t->readWritten(id); });
    }
    void readNotWritten(const core::ReadOut& readOut, const storage::Fault& fault) override {
        later([t = &target_, readOut, fault] { t->readNotWritten(readOut, fault); });
    }

private:
    storage::ArchiveListener& target_;
};

// A null action is ignored. The action is also the connection's context, so the two end together.
// Whether it is enabled is left as it was.
void connectAction(QAction* action, std::function<void()> run) {
    if (!action) return;
    QObject::connect(action, &QAction::triggered, action, [run = std::move(run)] { run(); });
}

// Connected first and enabled after, so the entry cannot be chosen before it has something to run.
// The null check is repeated because connectAction() returns without telling.
void enable(QAction* action, std::function<void()> run) {
    connectAction(action, std::move(run));
    if (action) action->setEnabled(true);
}
}  // namespace

// Constructor and destructor are defined here, where the types the header only declares are
// complete: unique_ptr needs that to delete them.
ProgramHookups::ProgramHookups() = default;
ProgramHookups::~ProgramHookups() {
    // archiveListener_ is declared after archive_ and so is destroyed before it: the archive must
    // let go of the listener first. archive_ is null if build() never ran.
    if (archive_) archive_->setListener(nullptr);
}

// The order matters: the settings configure the archive, and the recorder, the history and the
// exporter are built over the archive.
void ProgramHookups::build(ui_qt::QtWindows& windows) {
    settings_ = std::make_unique<ui_qt::QtSettingsStore>();
    // serverProblem_ is passed by address; if it holds a text afterwards, connect() tells it as an
    // alert.
    ui_qt::ArchiveConfig archiveConfig = ui_qt::defaultArchiveConfig(*settings_, &serverProblem_);
    // The reads are written on the archive's own thread: "OD" follows the grid at once.
    archiveConfig.writeOnThread = true;
    archive_ = std::make_unique<ui_qt::ArchiveService>(std::move(archiveConfig));
    // A failed opening does not stop the build: the fault is kept for connect() to tell, and the
    // windows are made all the same.
    openFault_ = archive_->open();
    recorder_ = std::make_unique<storage::ArchiveRecorder>(*archive_, ui_qt::currentProvenance());
    history_ = std::make_unique<ui_qt::HistoryWindow>(*archive_);
    history_->setObjectName(QStringLiteral("historyWindow"));
    // A window to a screen reader, which announces it when it opens.
    ui_qt::a11y::window(history_.get());
    seriesView_ = std::make_unique<ui_qt::QtSeriesView>(windows.mainWindow());
    seriesWriter_ = std::make_unique<ui_qt::BackgroundSeriesWriter>();
    exporter_ = std::make_unique<ui_qt::HistoryExporter>(archive_->localFile());
    // A read with a plate layout exports its reduction beside its values.
    exporter_->setExtras(analysis::layoutExtras);
}

// Called once, after build(): a second call would double the connections. The callbacks keep
// pointers to the controller, the windows and the platform, so all three must outlive them.
void ProgramHookups::connect(app::SerialPortDemoController& controller, ui_qt::QtWindows& windows,
                             const core::Platform& platform) {
    app::SerialPortDemoController* c = &controller;
    controller.setArchive(recorder_.get());
    archiveListener_ = std::make_unique<HeldArchiveListener>(controller);
    archive_->setListener(archiveListener_.get());
    ui_qt::ArchiveService* archive = archive_.get();
    ui_qt::HistoryWindow* history = history_.get();
    // With the history as context, the handler runs in the history's thread even if the archive
    // signals from another one, and the connection ends with the window.
    QObject::connect(archive, &ui_qt::ArchiveService::stored, history, [history](const QString&) {
        history->readArchived();
    });
    QObject::connect(archive, &ui_qt::ArchiveService::pendingChanged, history, &ui_qt::HistoryWindow::setPendingCount);
    // The read is loaded when the gate delivers the call, not at the click. A fault ends in an
    // alert and leaves the shown read alone.
    QObject::connect(history, &ui_qt::HistoryWindow::openRead, history, [c, archive](const QString& id) {
        later([c, archive, id = id.toStdString()] {
            auto loaded = archive->load(id);
            if (!loaded.ok()) {
                c->runAlert(historyAlert(loaded.fault));
                return;
            }
            // The title is copied before the move, which may empty dateLabel together with the
            // rest of the read.
            const std::string title = loaded.value.dateLabel;
            c->showRead(std::move(loaded.value), title);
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
        // A request made while an export runs is dropped before a format or path is asked for.
        if (exporter->busy()) return;
        std::vector<std::string> chosen;
        for (const QString& id : ids) chosen.push_back(id.toStdString());
        // One chosen read proposes "Read", three propose "Reads".
        const std::string name = chosen.size() == 1 ? "Read" : "Reads";
        exports::chooseHistoryExport(name, *exportServices, [c, history, exporter, exportServices, chosen](
                                                                exports::ExportFormat format, const std::string& path) {
            const int total = static_cast<int>(chosen.size());
            const bool started = exporter->start(chosen, format, path,
                                                 [c, history, exportServices, path](const ui_qt::HistoryExporter::Outcome& o) {
                // Told before the check for cancelling, so the window leaves its exporting state
                // in that case too; a cancelled export then reports nothing more.
                history->exportEnded();
                if (o.cancelled) return;
                // The outcome is copied into the call. A fault of the archive gets the archive's
                // alert; anything else, success included, goes to reportExport() with the path.
                later([c, exportServices, path, o] {
                    if (o.archiveFault)
                        c->runAlert(storage::alertFor(o.archiveFault, storage::FaultPlace::LocalArchive));
                    else
                        exports::reportExport(exportServices->alerts, path, o.result);
                });
            });
            // exportEnded() comes from the outcome callback alone, so the window is put into its
            // exporting state only for an export that start() accepted.
            if (started) history->exportStarted(total);
        });
    });
    // The state at start; the server dialog's handler below renews it after a change.
    history->setServerChosen(archive->config().server.has_value());
    QObject::connect(history, &ui_qt::HistoryWindow::sendEarlierReads, history, [c, archive] {
        later([c, archive] {
            // The number queued is not used here: only a failure is told.
            const storage::Result<std::int64_t> queued = archive->sendEarlierReads();
            if (!queued.ok()) c->runAlert(storage::alertFor(queued.fault, storage::FaultPlace::LocalArchive));
        });
    });
    QObject::connect(history, &ui_qt::HistoryWindow::archiveFault, history, [c](const storage::Fault& fault) {
        later([c, fault] { c->runAlert(historyAlert(fault)); });
    });

    // The lab's server, from the settings window; the environment wins.
    auto* settingsWindow = windows.settingsWindow()->findChild<QPushButton*>(QStringLiteral("archiveServerButton"));
    ui_qt::QtSettingsStore* settings = settings_.get();
    if (settingsWindow)
        QObject::connect(settingsWindow, &QPushButton::clicked, settingsWindow, [settings, archive, history, windows = &windows] {
            // The dialog lives on the stack for one click, and the connection to it ends with it.
            ui_qt::ArchiveServerDialog dialog(*settings, windows->settingsWindow());
            QObject::connect(&dialog, &ui_qt::ArchiveServerDialog::serverChosen, &dialog,
                             [archive, history](const std::optional<storage::ServerAddress>& address) {
                                 // An unset variable and an empty one count alike. With a value in
                                 // it, the chosen address is not handed to the running archive.
                                 if (qEnvironmentVariableIsEmpty("PLATEREADER_ARCHIVE_SERVER"))
                                     archive->setServer(address);
                                 // Asked from the archive's configuration and not from `address`,
                                 // so the history shows the server in effect even when the
                                 // environment overrides the choice.
                                 history->setServerChosen(archive->config().server.has_value());
                             });
            // exec() runs an event loop of its own, in which the archive's signals still arrive;
            // the scope holds back what later() is given meanwhile. Declared after the dialog, it
            // ends before the dialog is destroyed.
            const ui_qt::ModalGate::Scope held;
            dialog.exec();
        });

    // The reader's adapter and name, kept apart from the reader's settings.
    auto* readerButton = windows.settingsWindow()->findChild<QPushButton*>(QStringLiteral("readerAdapterButton"));
    // The memory is optional in the platform and is dereferenced at the click, so without it the
    // button is not connected.
    if (readerButton && platform.readerMemory)
        QObject::connect(readerButton, &QPushButton::clicked, readerButton,
                         [memory = platform.readerMemory, windows = &windows] {
                             ui_qt::ReaderDialog dialog(*memory, windows->settingsWindow());
                             const ui_qt::ModalGate::Scope held;
                             dialog.exec();
                         });

    // Repeated reads feed the series window as they arrive.
    // The window draws the read after the dialogue's step, not before its
    // "OD": a timer, which waits for the pause after it.
    controller.addReadOutObserver([this, timers = platform.timers](core::ReadOut& read) {
        // A read without a series id is a single read and leaves the series as it is.
        if (read.seriesId.empty()) return;
        // Stored at once although the drawing waits, so an export asked for in between already has
        // this read.
        seriesRead(read);
        // The timer's callback takes a copy of the read, as the observer's reference may be gone
        // by then. Without timers the read is drawn at once.
        if (timers)
            timers->singleShot(std::chrono::milliseconds(0), [view = seriesView_.get(), read] { view->appendRead(read); });
        else
            seriesView_->appendRead(read);
    });
    ui_qt::QtSeriesView* view = seriesView_.get();
    ui_qt::BackgroundSeriesWriter* writer = seriesWriter_.get();
    const core::Platform* services = &platform;
    view->setExportHandler([this, writer, services](series::ExportForm form) {
        // With no series yet, or no panels to ask for a path, the request ends without a word.
        if (!series_ || !services->panels) return;
        const std::string filter = form == series::ExportForm::Xlsx ? "Excel workbook (*.xlsx)" : "CSV (*.csv)";
        services->panels->beginSaveAs(series::proposedFileName(*series_, form), {filter},
                                    [this, writer, services, form](std::optional<ui::SaveChoice> choice) {
                                        // An empty choice means that no file was chosen. The
                                        // series is looked at again because it is written as it
                                        // stands now, reads that came in while the panel was open
                                        // included.
                                        if (!choice || !series_) return;
                                        const auto path = std::optional<std::string>(choice->path);
                                        // The extras are worked out here, before write() is
                                        // entered, because they read the layout and slope window
                                        // from the series window.
                                        writer->write(*series_, form, *path, exportExtras(),
                                                      [services, path](const series::WriteResult& r) {
                                            // Only a failure is told; a file that was written
                                            // gives no alert.
                                            if (!r.ok && services->alerts)
                                                later([services, path, r] {
                                                    services->alerts->runModal({"Could not save", *path + "\n" + r.error, {}});
                                                });
                                        });
                                    });
    });

    // The series report: as a PDF file chosen here, or on paper.
    view->whenBuilt([services](ui_qt::SeriesWindow* window) {
        // The window is both sender and context, so these connections are made when the view has
        // built it and end with it.
        QObject::connect(window, &ui_qt::SeriesWindow::reportRequested, window, [window, services] {
            if (!services->panels) return;
            std::string name = series::proposedFileName(window->series(), series::ExportForm::Xlsx);
            // Swaps the five characters of ".xlsx" for ".pdf": "series.xlsx" becomes "series.pdf".
            // This relies on the name proposed for Xlsx ending in that extension.
            name.replace(name.size() - 5, 5, ".pdf");
            services->panels->beginSaveAs(name, {"PDF (*.pdf)"}, [window, services](std::optional<ui::SaveChoice> choice) {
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
            // Panels and files are both needed; without alerts a layout can still be loaded, but
            // errors go untold.
            if (!services->panels || !services->files) return;
            services->panels->beginOpen([window, services](std::optional<std::string> path) {
                if (!path) return;
                const ui::FileRead file = services->files->read(*path, kLayoutFileLimit);
                std::string error = file.ok ? std::string() : file.error;
                // A reading error keeps its own text. The limit itself still passes: 262144 bytes
                // are parsed, 262145 are refused.
                if (file.ok && file.bytes.size() > kLayoutFileLimit) error = "The file is too large for a layout.";
                // The parser sees only a file that was read and fits. If it fails, the window
                // keeps its present layout, and its error joins the others in the one alert below.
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
            // An outcome that has not failed, whatever else it was, is passed over in silence.
            const ui::PrintOutcome done = window->printReport();
            if (done.failed() && services->alerts)
                later([services, done] { services->alerts->runModal({"Could not print", done.error, {}}); });
        });
    });

    const ui_qt::MainMenuActions& menu = windows.menu();
    // Enabled with Save (see QtWindows).
    connectAction(menu.exportData, [c] { c->exportData(); });
    connectAction(menu.exportPdf, [c] { c->exportPdf(); });
    // show() alone would leave a window that is already open behind the others, hence raise() and
    // activateWindow().
    enable(menu.history, [history] {
        history->show();
        history->raise();
        history->activateWindow();
    });
    enable(menu.series, [view] { view->present(); });

    // The plate layouts: edited in their window, chosen in the set-up window.
    if (platform.layouts) {
        core::LayoutStore* layouts = platform.layouts;
        // The cast gives null if the window is of another type; the layouts then work without
        // updating the set-up window's names.
        auto* setup = qobject_cast<ui_qt::SetupWindow*>(windows.setupWindow());
        if (setup) setup->setLayoutNames(layouts->names());
        // From the history: a read gets a saved layout (or none) and is shown with it.
        QObject::connect(history, &ui_qt::HistoryWindow::changeLayout, history,
                         [c, archive, history, layouts](const QString& id) {
                             // No value means the choice was called off and nothing changes; an
                             // empty name means the read is to have no layout.
                             const auto name = ui_qt::chooseLayout(history, layouts->names());
                             if (!name) return;
                             // A name the store has no text for gives the empty text too, the same
                             // as choosing none.
                             const std::string text = name->empty() ? "" : layouts->text(*name).value_or("");
                             // The layout is stored in the archive before the read is shown; on a
                             // fault the read is not opened again.
                             if (const storage::Fault fault = archive->setLayout(id.toStdString(), text); fault) {
                                 later([c, fault] {
                                     c->runAlert(storage::alertFor(fault, storage::FaultPlace::LocalArchive));
                                 });
                                 return;
                             }
                             // Goes through the openRead handler above, which loads the read
                             // afresh from the archive and so with its new layout.
                             emit history->openRead(id);
                         });
        // The editor is built when it is first opened.
        enable(menu.layouts, [this, setup, layouts] {
            // Later openings reuse the same editor, so `saved` is connected once, together with
            // the building.
            if (!layoutEditor_) {
                layoutEditor_ = std::make_unique<ui_qt::LayoutEditorWindow>(*layouts);
                QObject::connect(layoutEditor_.get(), &ui_qt::LayoutEditorWindow::saved, layoutEditor_.get(),
                                 [setup, layouts] {
                                     if (setup) setup->setLayoutNames(layouts->names());
                                 });
            }
            ui_qt::LayoutEditorWindow* editor = layoutEditor_.get();
            // Names may have changed since the editor was last shown, as it is kept between
            // openings.
            editor->refreshNames();
            editor->show();
            editor->raise();
            editor->activateWindow();
        });
    }
    if (auto* heatMap = windows.resultsWindow()->findChild<QCheckBox*>(QStringLiteral("heatMap"))) {
        // Without this the entry could not show a check mark.
        menu.heatMap->setCheckable(true);
        // The check box leads and the menu entry follows. setChecked() does not emit triggered, so
        // following cannot click the box again.
        QObject::connect(heatMap, &QCheckBox::toggled, menu.heatMap, &QAction::setChecked);
        // Choosing the entry flips its own mark, then clicks the box: with both off, the entry
        // goes on, the box goes on, and its toggled(true) finds the entry already right.
        enable(menu.heatMap, [heatMap, results = windows.resultsWindow()] {
            results->show();
            heatMap->click();
        });
    }

    // What could not be opened is told once the windows are up.
    if (openFault_)
        later([c, effects = recorder_->openFailed(openFault_)] { c->applyArchiveEffects(effects); });
    // Separate from the opening fault above: if both happened, both are told.
    if (!serverProblem_.empty())
        later([c, problem = serverProblem_] { c->runAlert({"Archive server not used", problem, {}}); });
}

// Without build() there is no recorder, and so nothing to report.
std::string ProgramHookups::finish() {
    if (!recorder_) return {};
    // The reads still being written are written first.
    for (const auto& failed : archive_->finishWrites()) recorder_->notWritten(failed.readOut, failed.fault);
    // The retried reads may again be written on the archive's thread, so their outcome is known
    // only after the second finishWrites().
    recorder_->retryKept();
    // Failures of the retry go back to the recorder before kept() is read, so that the closing
    // text counts them.
    for (const auto& failed : archive_->finishWrites()) recorder_->notWritten(failed.readOut, failed.fault);
    return storage::lostText(recorder_->kept());
}

// What goes with every series export: the parameter table as the series
// window groups it, worked out from the series' reads, and the version.
series::ExportExtras ProgramHookups::exportExtras() const {
    series::ExportExtras extras;
    // Set before the early return, so the version is there even without a series.
    extras.programVersion = ui_qt::programVersion().toStdString();
    if (!series_) return extras;
    analysis::Layout layout;
    analysis::KineticOptions options;
    // Until the series window exists, the table is worked out with a default layout and default
    // options.
    if (ui_qt::SeriesWindow* window = seriesView_->window()) {
        layout = window->plateLayout();
        options.window = window->slopeWindow();
    }
    // The same layout goes into the kinetics and into the table, so that values and grouping
    // agree.
    extras.parameters = analysis::kineticTable(analysis::seriesKinetics(*series_, layout, options), layout);
    return extras;
}

// Expects a read with a series id, which the observer in connect() has checked.
void ProgramHookups::seriesRead(const core::ReadOut& read) {
    // Only one series is held. Reads with ids A, A, B give a series A of two reads, then a new
    // series B of one; a later A would start again from empty.
    if (!series_ || series_->id() != read.seriesId) series_.emplace(read.seriesId);
    series_->append(read);
}

}  // namespace program
