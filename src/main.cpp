// Program entry: builds the services, creates the one controller (which
// probes the serial ports and, in the first probe's pause, has the windows
// built), connects the windows, then runs the event loop.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <optional>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "app/app_delegate.h"
#include "app/controller.h"
#include "app/my_variables.h"
#include "qt/qt_port_registry.h"
#include "qt/dbus_notifications.h"
#include "qt/qt_alerts.h"
#include "qt/qt_files.h"
#include "qt/qt_panels.h"
#include "qt/qt_printer.h"
#include "qt/qt_services.h"
#include "qt/qt_settings_store.h"
#include "qt/qt_windows.h"
#include "qt/quit_signals.h"
#include "qt/test_driver.h"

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

private:
    ui::Pause& pause_;
    std::function<void()> work_;
};

}  // namespace

// --help and --version answer before any window, display or port is touched.
static std::optional<int> answerInformationOptions(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption version("version", "Show the version.");
    parser.addOption(help);
    parser.addOption(version);
    // Qt's own options (-platform, -style, …) are left to the application.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.parse(arguments);
    if (parser.isSet(version)) {
        std::printf("platereader %s\n", PLATEREADER_VERSION);
        return 0;
    }
    if (parser.isSet(help)) {
        std::printf("Usage: platereader [--help] [--version]\n\n"
                    "The Plate Reader window: finds the reader among the serial ports, measures\n"
                    "the plate and shows, saves, copies and prints the values.\n\n"
                    "Ports also come from PLATEREADER_PORTS (colon-separated paths);\n"
                    "PLATEREADER_NO_SYSTEM_PORTS=1 leaves the machine's own ports out.\n"
                    "From a shell, a script or a robot: platereader-cli --help\n");
        return 0;
    }
    return std::nullopt;
}

int main(int argc, char** argv) {
    if (const auto answered = answerInformationOptions(argc, argv)) return *answered;
    QApplication application(argc, argv);
    QApplication::setOrganizationName("PlateReader");
    QApplication::setApplicationName("PlateReader");
    QApplication::setApplicationDisplayName("Plate Reader");
    QApplication::setQuitOnLastWindowClosed(false);

    // Built during the first probe's pause (below); the services that
    // belong to a window get it then.
    std::unique_ptr<ui_qt::QtWindows> windows;
    ui_qt::QtAlerts alerts;
    ui_qt::QtPanels panels;
    ui_qt::QtClipboard clipboard;
    ui_qt::QtPrinter printer;
    ui_qt::QtTimers timers;
    ui_qt::QtPause qtPause;
    StartUpPause pause(qtPause);
    ui_qt::SystemClock clock;
    ui_qt::StdoutConsole console;
    ui_qt::ExitProcess process;
    ui_qt::DbusNotifications notifications;
    ui_qt::QtFiles files;
    MyVariables::setSettingsFactory(ui_qt::settingsStoreWithAlert(alerts));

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

    pause.runDuringNextPause([&] {
        windows = std::make_unique<ui_qt::QtWindows>();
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
    ui_qt::QuitOnSignals quitOnSignals([&] {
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
    windows->onMainWindowClose = [&delegate] { delegate.windowShouldClose(); };
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&] {
        delegate.applicationWillTerminate();
        registry.reportAllRemovedAtExit();
    });

    ui_qt::TestDriver::startFromEnvironment(&application);
    windows->mainWindow()->show();
    return application.exec();
}
