#include "program/archive_and_features.h"

#include <functional>

#include "analysis/reduction_settings.h"
#include "app/controller.h"
#include "archive_qt/archive_service.h"
#include "qtcore/later.h"
#include "qtcore/qt_settings_store.h"
#include "ui_qt/history/history_feature.h"
#include "ui_qt/history/history_window.h"
#include "ui_qt/layouts/layouts_feature.h"
#include "ui_qt/printing/qt_printer.h"
#include "ui_qt/series/series_feature.h"
#include "ui_qt/windows/main_menu.h"
#include "ui_qt/windows/outlet_windows.h"
#include "ui_qt/windows/results_window.h"
#include "ui_qt/windows/settings_dialogs.h"

namespace program {

namespace {
// The archive's news (from its sending thread's outcomes) reaches the
// controller as reader data does: never inside a pause or an open alert.
class HeldArchiveListener : public storage::ArchiveListener {
public:
    // `written` runs after a read's write on the archive's thread was told.
    HeldArchiveListener(storage::ArchiveListener& target, std::function<void()> written)
        : target_(target), written_(std::move(written)) {}
    void pendingChanged(std::int64_t waiting) override {
        qtcore::later([t = &target_, waiting] { t->pendingChanged(waiting); });
    }
    void serverFault(const storage::Fault& fault) override {
        qtcore::later([t = &target_, fault] { t->serverFault(fault); });
    }
    void serverBack() override {
        qtcore::later([t = &target_] { t->serverBack(); });
    }
    void readWritten(const std::string& id) override {
        qtcore::later([t = &target_, w = written_, id] {
            t->readWritten(id);
            if (w) w();
        });
    }
    void readNotWritten(const core::ReadOut& readOut, const storage::Fault& fault) override {
        qtcore::later([t = &target_, w = written_, readOut, fault] {
            t->readNotWritten(readOut, fault);
            if (w) w();
        });
    }

private:
    storage::ArchiveListener& target_;
    std::function<void()> written_;
};
}  // namespace

ArchiveAndFeatures::ArchiveAndFeatures() = default;
ArchiveAndFeatures::~ArchiveAndFeatures() {
    if (archive_) archive_->setListener(nullptr);
}

void ArchiveAndFeatures::build(ui_qt::OutletWindows& windows) {
    settings_ = std::make_unique<qtcore::QtSettingsStore>();
    archive_qt::ArchiveConfig archiveConfig = archive_qt::defaultArchiveConfig(*settings_, &serverProblem_);
    // The reads are written on the archive's own thread: "OD" follows the grid at once.
    archiveConfig.writeOnThread = true;
    archive_ = std::make_unique<archive_qt::ArchiveService>(std::move(archiveConfig));
    openFault_ = archive_->open();
    recorder_ = std::make_unique<storage::ArchiveRecorder>(*archive_, archive_qt::currentProvenance());
    history_ = std::make_unique<ui_qt::HistoryFeature>(*archive_);
    series_ = std::make_unique<ui_qt::SeriesFeature>(windows.mainWindow());
}

void ArchiveAndFeatures::connect(app::SerialPortDemoController& controller, ui_qt::OutletWindows& windows,
                                 const core::Platform& platform) {
    app::SerialPortDemoController* c = &controller;
    controller.setArchive(recorder_.get());
    // Reads the local file would not take are kept in memory; History
    // counts them beside those waiting for the server, after every read
    // and every write that was told.
    const auto countKept = [history = history_.get(), recorder = recorder_.get()] {
        history->window().setNotArchivedCount(static_cast<qint64>(recorder->notArchived()));
    };
    archiveListener_ = std::make_unique<HeldArchiveListener>(controller, countKept);
    archive_->setListener(archiveListener_.get());

    const ui_qt::MainMenuActions& menu = windows.menu();
    history_->connect({[c](const ui::Alert& alert) { c->runAlert(alert); },
                       [c](core::ReadOut read, const std::string& title) { c->showRead(std::move(read), title); },
                       [series = series_.get()](const series::Series& found) { series->showSeries(found); }},
                      platform, platform.layouts, menu.history);
    controller.addReadOutObserver([countKept](core::ReadOut&) { countKept(); });
    ui_qt::connectSettingsDialogs(windows.settings(), *settings_, *archive_, platform.readerMemory,
                                  [history = history_.get()] { history->serverChanged(); });

    // Repeated reads feed the series window as they arrive.
    controller.addReadOutObserver([series = series_.get()](core::ReadOut& read) {
        if (!read.seriesId.empty()) series->seriesRead(read);
    });
    series_->connect(platform, menu.series);
    windows.connectMenuExports(controller);
    // The curve model and CV limit chosen in the results window: kept in
    // the settings, and the print-out and every export reduce as it does.
    {
        ui_qt::ResultsWindow* results = &windows.results();
        auto* printer = dynamic_cast<ui_qt::QtPrinter*>(platform.printer);
        qtcore::QtSettingsStore* settings = settings_.get();
        const auto apply = [c, printer, history = history_.get()](const analysis::ReductionOptions& options) {
            c->setReductionOptions(options);
            if (printer) printer->setReductionOptions(options);
            history->setReductionOptions(options);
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
    if (platform.layouts)
        layouts_ = std::make_unique<ui_qt::LayoutsFeature>(*platform.layouts, &windows.setup(), menu.layouts);

    // What could not be opened is told once the windows are up.
    if (openFault_)
        qtcore::later([c, effects = recorder_->openFailed(openFault_)] { c->applyArchiveEffects(effects); });
    if (!serverProblem_.empty())
        qtcore::later([c, problem = serverProblem_] { c->runAlert({storage::kServerNotUsedMessage, problem, {}}); });
}

std::string ArchiveAndFeatures::finish() {
    if (!recorder_) return {};
    // The reads still being written are written first.
    for (const auto& failed : archive_->finishWrites()) recorder_->notWritten(failed.readOut, failed.fault);
    recorder_->retryKept();
    for (const auto& failed : archive_->finishWrites()) recorder_->notWritten(failed.readOut, failed.fault);
    return storage::lostText(recorder_->kept());
}

}  // namespace program
