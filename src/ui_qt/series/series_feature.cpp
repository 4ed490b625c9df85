/*
 * Holds the current series and moves it between the window, the writer thread and the platform's
 * panels and alerts. Reads are appended to the held series and passed on to the window; an export
 * goes the other way, from the window's request through a save panel to the writer, whose result
 * returns to the main loop. Reports, printing and layout files work on the window directly.
 * connect has to run before any of these requests has an effect.
 */
#include "ui_qt/series/series_feature.h"

#include <QAction>
#include <functional>

#include "analysis/kinetic_table.h"
#include "analysis/layout_file.h"
#include "exports/export_formats.h"
#include "qtcore/later.h"
#include "series/series_export.h"
#include "ui_qt/series/background_series_writer.h"
#include "ui_qt/series/qt_series_view.h"
#include "ui_qt/series/series_window.h"
#include "ui_qt/windows/about_dialog.h"

namespace ui_qt {

namespace {
// A layout file names at most 96 wells: far less than this.
constexpr std::size_t kLayoutFileLimit = 256 * 1024;

}  // namespace

SeriesFeature::SeriesFeature(QWidget* parent)
    : view_(std::make_unique<QtSeriesView>(parent)), writer_(std::make_unique<BackgroundSeriesWriter>()) {}

// Defined here because the header only declares the view and writer classes, and deleting them
// needs their full types. Members go in reverse order, so the writer finishes its running writes
// before the view is destroyed.
SeriesFeature::~SeriesFeature() = default;

void SeriesFeature::connect(const core::Platform& platform, QAction* menuEntry) {
    // The timers are taken now, while panels, files and alerts are looked up through the
    // platform's address at each request. The platform must therefore outlive the handlers and the
    // completions set up here.
    timers_ = platform.timers;
    QtSeriesView* view = view_.get();
    BackgroundSeriesWriter* writer = writer_.get();
    const core::Platform* services = &platform;
    view->setExportHandler([this, writer, services](series::ExportForm form) {
        if (!series_ || !services->panels) return;
        services->panels->beginSaveAs(series::proposedFileName(*series_, form), {series::nameFilter(form)},
                                    [this, writer, services, form](std::optional<ui::SaveChoice> choice) {
                                        if (!choice || !series_) return;
                                        const auto path = std::optional<std::string>(choice->path);
                                        // The writer takes the series by value, so reads that
                                        // arrive during the write do not alter what is written.
                                        // The extras are worked out here, on the calling thread,
                                        // because they ask the window for its layout.
                                        writer->write(*series_, form, *path, exportExtras(),
                                                      [services, path](const ui::FileWrite& r) {
                                            if (!r.ok && services->alerts)
                                                qtcore::later([services, path, r] {
                                                    services->alerts->runModal({"Could not save", *path + "\n" + r.error, {}});
                                                });
                                        });
                                    });
    });

    // The series report: as a PDF file chosen here, or on paper.
    view->whenBuilt([services](SeriesWindow* window) {
        // The window is the context object of these connections, so they end with it. Going
        // through whenBuilt keeps connect from building the window itself.
        QObject::connect(window, &SeriesWindow::reportRequested, window, [window, services] {
            if (!services->panels) return;
            std::string name = series::proposedFileName(window->series(), series::ExportForm::Xlsx);
            // Swaps the five characters of ".xlsx" for ".pdf": run.xlsx becomes run.pdf. This
            // relies on the name proposed for the Xlsx form ending in that extension.
            name.replace(name.size() - 5, 5, ".pdf");
            services->panels->beginSaveAs(name, {exports::kPdfNameFilter}, [window, services](std::optional<ui::SaveChoice> choice) {
                if (!choice) return;
                const ui::PrintOutcome done = window->exportReportPdf(QString::fromStdString(choice->path));
                if (done.failed() && services->alerts)
                    qtcore::later([services, path = choice->path, done] {
                        services->alerts->runModal({"Could not save", path + "\n" + done.error, {}});
                    });
            });
        });
        // A layout file groups the series' wells: read, checked, applied.
        QObject::connect(window, &SeriesWindow::layoutRequested, window, [window, services] {
            if (!services->panels || !services->files) return;
            services->panels->beginOpen([window, services](std::optional<std::string> path) {
                if (!path) return;
                const ui::FileRead file = services->files->read(*path, kLayoutFileLimit);
                std::string error = file.ok ? std::string() : file.error;
                // The limit is 262144 bytes: a file of exactly that size is parsed, one byte more
                // is turned down.
                if (file.ok && file.bytes.size() > kLayoutFileLimit) error = "The file is too large for a layout.";
                if (error.empty()) {
                    const analysis::LayoutParse parsed = analysis::parseLayout(file.bytes);
                    // The window's layout is replaced only by a file that parsed; after an error
                    // the present grouping stays.
                    if (parsed.layout)
                        window->setPlateLayout(*parsed.layout);
                    else
                        error = parsed.error;
                }
                if (!error.empty() && services->alerts)
                    qtcore::later([services, message = *path + "\n" + error] {
                        services->alerts->runModal({"Could not load", message, {}});
                    });
            });
        });
        QObject::connect(window, &SeriesWindow::printRequested, window, [window, services] {
            const ui::PrintOutcome done = window->printReport();
            if (done.failed() && services->alerts)
                qtcore::later([services, done] { services->alerts->runModal({"Could not print", done.error, {}}); });
        });
    });

    if (menuEntry) {
        QObject::connect(menuEntry, &QAction::triggered, menuEntry, [view] { view->present(); });
        menuEntry->setEnabled(true);
    }
}

// What goes with every series export: the parameter table as the series
// window groups it, worked out from the series' reads, and the version.
series::ExportExtras SeriesFeature::exportExtras() const {
    series::ExportExtras extras;
    extras.programVersion = programVersion().toStdString();
    if (!series_) return extras;
    analysis::Layout layout;
    analysis::KineticOptions options;
    // Taking the layout and slope window from the series window makes the exported parameters
    // agree with those on screen. If a parent has already deleted the window, the default layout
    // and options are used.
    if (SeriesWindow* window = view_->window()) {
        layout = window->plateLayout();
        options.window = window->slopeWindow();
    }
    extras.parameters = analysis::kineticTable(analysis::seriesKinetics(*series_, layout, options), layout);
    return extras;
}

void SeriesFeature::showSeries(const series::Series& found) {
    // The copy becomes the current series, so later reads with its id are appended to it and
    // exports write it.
    series_ = found;
    view_->showSeries(*series_);
    view_->present();
}

void SeriesFeature::seriesRead(const core::ReadOut& read) {
    // A read with another id drops the held series and starts an empty one.
    if (!series_ || series_->id() != read.seriesId) series_.emplace(read.seriesId);
    // The held series gets the read at once and the window only when the timer fires, so an export
    // asked for in between already contains it.
    series_->append(read);
    // The window draws the read after the dialogue's step, not before its
    // "OD": a timer, which waits for the pause after it.
    if (timers_)
        timers_->singleShot(std::chrono::milliseconds(0), [view = view_.get(), read] { view->appendRead(read); });
    else
        view_->appendRead(read);
}

}  // namespace ui_qt
