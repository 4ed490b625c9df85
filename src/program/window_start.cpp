/*
 * Sets up the Qt application, creates the windows with their reader buttons disabled, and wires
 * them to the controller and delegate. The caller owns the windows that buildWindows returns and
 * hands them to connectWindows. The handlers connected there hold plain pointers to the
 * controller, delegate, parts, services and window states, so those objects must live until the
 * application has quit.
 */
#include "program/window_start.h"

#include <QApplication>

#include "app/run_variables.h"
#include "qtcore/qt_settings_store.h"
#include "ui_qt/windows/about_dialog.h"
#include "ui_qt/windows/command_line.h"

namespace program {

std::optional<int> describeApplication() {
    QApplication::setOrganizationName("PlateReader");
    QApplication::setApplicationName("PlateReader");
    QApplication::setApplicationVersion(ui_qt::programVersion());
    QApplication::setDesktopFileName(QStringLiteral("org.platereader.PlateReader"));
    // Closing the last window does not end the program by itself; a close of the main window goes
    // to the delegate through onMainWindowClose.
    QApplication::setQuitOnLastWindowClosed(false);
    return ui_qt::refuseUnknownArguments();
}

std::unique_ptr<ui_qt::OutletWindows> buildWindows(ArchiveAndFeatures& parts, QtPlatform& services,
                                                   ui_qt::WindowStates& windowStates) {
    auto windows = std::make_unique<ui_qt::OutletWindows>();
    parts.build(*windows);
    QApplication::setWindowIcon(ui_qt::programIcon());
    windowStates.keep(windows->mainWindow(), QStringLiteral("main"));
    windowStates.keep(windows->resultsWindow(), QStringLiteral("results"));
    windowStates.keep(windows->setupWindow(), QStringLiteral("setup"));
    windowStates.keep(windows->settingsWindow(), QStringLiteral("settings"));
    services.attachWindows(*windows);
    const core::Outlets outlets = windows->outlets();
    // Disabled before show() below, so the operator never gets a clickable button in between.
    for (ui::Button* b : outlets.filterButtons()) b->setEnabled(false);
    for (ui::Button* b : {outlets.MeasureButton, outlets.SettingsButton, outlets.loadButton,
                          outlets.plateInButton, outlets.plateOutButton})
        b->setEnabled(false);
    windows->mainWindow()->show();
    return windows;
}

void connectWindows(app::SerialPortDemoController& controller, ui_qt::OutletWindows& windows,
                    ArchiveAndFeatures& parts, QtPlatform& services, ui_qt::WindowStates& windowStates,
                    app::AppDelegate& delegate) {
    controller.connectOutlets(windows.outlets());
    windows.connectActions(controller);
    parts.connect(controller, windows, services.platform);
    app::AppDelegate* program = &delegate;
    windows.onMainWindowClose = [program] { program->windowShouldClose(); };
    // Help > About names the port the reader was found on.
    windows.setReaderPortSource([c = &controller] {
        // Evaluated each time the source is asked, so a port adopted later is picked up; the text
        // is empty until a reader is found and a port is set.
        const auto& port = c->serialPort();
        return MyVariables::foundReader() && port ? QString::fromStdString(app::portLabel(*port)) : QString();
    });
    // The order matters at the end: flushSettings comes last so that settings written by the steps
    // before it are flushed too. A non-empty text from finish() goes to the console.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                     [states = &windowStates, parts = &parts, console = &services.console, program] {
        states->save();
        if (const std::string lost = parts->finish(); !lost.empty()) console->line(lost);
        program->applicationWillTerminate();
        qtcore::flushSettings();
    });
}

}  // namespace program
