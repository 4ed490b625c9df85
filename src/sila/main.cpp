// platereader-sila: the reader for lab schedulers and robots, as a SiLA 2
// server. The same controller, serial link, archive and settings as the
// window and the command line, on Qt Core only.
#include <QCoreApplication>
#include <cstdlib>
#include <iostream>

#include "app/run_variables.h"
#include "serial_qt/qt_port_registry.h"
#include "qtcore/qt_settings_store.h"
#include "qtcore/quit_signals.h"
#include "sila/options.h"
#include "sila/server.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    sila::Options options;
    std::string error;
    switch (sila::parseOptions(arguments, options, error)) {
    case sila::ParseOutcome::Help: std::cout << sila::helpText(); return 0;
    case sila::ParseOutcome::Version: std::cout << "platereader-sila " << PLATEREADER_VERSION << "\n"; return 0;
    case sila::ParseOutcome::Error: std::cerr << "platereader-sila: " << error << "\n"; return 2;
    case sila::ParseOutcome::Run: break;
    }
    if (!options.readerPort.empty()) {
        ::setenv(serial_qt::kPortsVariable, options.readerPort.c_str(), 1);
        ::setenv(serial_qt::kNoSystemPortsVariable, "1", 1);
    }

    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName("PlateReader");
    QCoreApplication::setApplicationName("PlateReader");
    QCoreApplication::setApplicationVersion(PLATEREADER_VERSION);
    MyVariables::setSettingsFactory([] { return std::make_unique<qtcore::QtSettingsStore>(); });

    sila::SilaServer server(options);
    if (!server.start(error)) {
        std::cerr << "platereader-sila: " << error << "\n";
        return 1;
    }
    std::cout << "platereader-sila: serving on port " << server.port() << (options.insecure ? " without TLS" : " (TLS)")
              << std::endl;
    // SIGTERM and SIGINT: the command under way is finished first.
    qtcore::QuitOnSignals onSignals([&server] { server.requestStop([] { QCoreApplication::quit(); }); });
    const int status = application.exec();
    server.shutdown();
    return status;
}
