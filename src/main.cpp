// Program entry: builds the services, creates the one controller (which
// probes the serial ports and, in the first probe's pause, has the windows
// built), connects the windows, then runs the event loop.
#include <QApplication>
#include <cstdio>
#include <optional>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "app/app_delegate.h"
#include "app/controller.h"
#include "program/program_hookups.h"
#include "app/run_variables.h"
#include "qtcore/reader_memory_file.h"
#include "serial_qt/qt_port_registry.h"
#include "desktop_qt/dbus_notifications.h"
#include "qtcore/modal_gate.h"
#include "ui_qt/windows/qt_alerts.h"
#include "qtcore/qt_files.h"
#include "qtcore/qt_layout_store.h"
#include "ui_qt/windows/qt_panels.h"
#include "ui_qt/printing/qt_printer.h"
#include "qtcore/console.h"
#include "qtcore/timing.h"
#include "ui_qt/windows/qt_clipboard.h"
#include "qtcore/qt_settings_store.h"
#include "ui_qt/windows/outlet_windows.h"
#include "qtcore/quit_signals.h"
#include "ui_qt/windows/about_dialog.h"
#include "ui_qt/windows/command_line.h"
#include "qtcore/translations.h"
#include "ui_qt/windows/window_state.h"
#include "test_driver_qt/test_driver.h"

namespace {

// The command sender's pause, which can spend the start of one pause on
// work that needs no event loop: the windows are built in the half second
// after the first probe, so the reader hears that probe before they exist
// and building them costs none of the time the dialogue takes. The pause
// still lasts its whole duration from the moment it began.
class StartUpPause : public ui::Pause {
public:
    explicit StartUpPause(ui::Pause& pause) : pause_(pause) {}

    void runDuringNextPause(std::function<void()> work) { work_ = std::move(work); }
    // Runs the work now if no pause has run it yet.
    void runPendingWork() {
        if (auto work = std::exchange(work_, {})) work();
    }

    void pause(std::chrono::microseconds duration) override {
        const auto start = std::chrono::steady_clock::now();
        runPendingWork();
        const auto spent =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        if (spent < duration) pause_.pause(duration - spent);
    }
    void takeInput() override { pause_.takeInput(); }

private:
    ui::Pause& pause_;
    std::function<void()> work_;
};

}  // namespace

int main(int argc, char** argv) {
    // --help and --version need no display, bus or port.
    if (const auto status = ui_qt::answerCommandLine(argc, argv)) return *status;

    QApplication application(argc, argv);
    QApplication::setOrganizationName("PlateReader");
    QApplication::setApplicationName("PlateReader");
    QApplication::setApplicationVersion(ui_qt::programVersion());
    QApplication::setDesktopFileName(QStringLiteral("org.platereader.PlateReader"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (const auto status = ui_qt::refuseUnknownArguments()) return *status;
    const qtcore::Translations translations = qtcore::installTranslations();
    QApplication::setApplicationDisplayName(QCoreApplication::translate("PlateReader", "Plate Reader"));

    // Built during the first probe's pause (below); the services that
    // belong to a window get it then.
    std::unique_ptr<ui_qt::OutletWindows> windows;
    ui_qt::QtAlerts alerts;
    ui_qt::QtPanels panels;
    ui_qt::QtClipboard clipboard;
    ui_qt::QtPrinter printer;
    qtcore::QtTimers timers;
    qtcore::QtPause qtPause;
    StartUpPause pause(qtPause);
    qtcore::SystemClock clock;
    qtcore::StdoutConsole console;
    qtcore::ExitProcess process;
    desktop_qt::DbusNotifications notifications;
    qtcore::QtFiles files;
    qtcore::QtLayoutStore layouts;
    MyVariables::setSettingsFactory(qtcore::settingsStoreWithAlert(alerts));

    core::Platform platform;
    platform.alerts = &alerts;
    platform.panels = &panels;
    platform.clipboard = &clipboard;
    platform.printer = &printer;
    platform.timers = &timers;
    platform.pause = &pause;
    platform.clock = &clock;
    platform.console = &console;
    platform.process = &process;
    platform.notifications = &notifications;
    platform.files = &files;
    qtcore::ReaderMemoryFile readerMemory;
    platform.readerMemory = &readerMemory;
    platform.layouts = &layouts;

    // Each window where the operator left it last time.
    ui_qt::WindowStates windowStates;
    program::ProgramHookups hookups;
    pause.runDuringNextPause([&] {
        windows = std::make_unique<ui_qt::OutletWindows>();
        hookups.build(*windows);
        QApplication::setWindowIcon(ui_qt::programIcon());
        windowStates.keep(windows->mainWindow(), QStringLiteral("main"));
        windowStates.keep(windows->resultsWindow(), QStringLiteral("results"));
        windowStates.keep(windows->setupWindow(), QStringLiteral("setup"));
        windowStates.keep(windows->settingsWindow(), QStringLiteral("settings"));
        alerts = ui_qt::QtAlerts(windows->mainWindow());
        panels = ui_qt::QtPanels(windows->resultsWindow());
        printer = ui_qt::QtPrinter(windows->resultsWindow());
        // On screen at once, painted during the probes' pauses; nothing
        // that sends a reader command is usable before the reader is known.
        const core::Outlets outlets = windows->outlets();
        for (ui::Button* b : outlets.filterButtons()) b->setEnabled(false);
        for (ui::Button* b : {outlets.MeasureButton, outlets.SettingsButton, outlets.loadButton,
                              outlets.plateInButton, outlets.plateOutButton})
            b->setEnabled(false);
        windows->mainWindow()->show();
    });

    serial_qt::QtPortRegistry registry;
    app::AppDelegate delegate([] { QCoreApplication::quit(); });
    // As the Quit command: the main window closes, also during probing or
    // a pause, once the event loop runs.
    qtcore::QuitOnSignals quitOnSignals([&] {
        if (windows) return void(windows->mainWindow()->close());
        delegate.applicationShouldTerminate();
        QCoreApplication::quit();
    });

    // Probing happens here, before the event loop and before the windows
    // are connected; with no port to probe the windows are built after it.
    app::SerialPortDemoController controller(registry, platform);
    pause.runPendingWork();
    controller.connectOutlets(windows->outlets());
    windows->connectActions(controller);
    hookups.connect(controller, *windows, platform);
    windows->onMainWindowClose = [&delegate] { delegate.windowShouldClose(); };
    // Help > About names the port the reader was found on.
    windows->setReaderPortSource([&controller] {
        const auto& port = controller.serialPort();
        return MyVariables::foundReader() && port ? QString::fromStdString(app::portLabel(*port)) : QString();
    });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&] {
        windowStates.save();
        if (const std::string lost = hookups.finish(); !lost.empty()) console.line(lost);
        delegate.applicationWillTerminate();
        qtcore::flushSettings();
        registry.reportAllRemovedAtExit();
    });

    test_driver_qt::TestDriver::startFromEnvironment(&application);
    windows->mainWindow()->show();
    const int status = application.exec();
    // What still waits for an alert that will not close (a port's news, say)
    // holds that port: it goes now, before the registry, not at the exit.
    qtcore::ModalGate::instance().discardHeld();
    return status;
}
