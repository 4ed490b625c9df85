#pragma once
// The platform services of the controller with no desktop behind them:
// console lines and alerts reported to the run instead of shown, no panels,
// clipboard, printer or notifications; Qt Core's timers, pause, clock and
// files.
#include <functional>
#include <string>

#include "core/platform.h"
#include "qtcore/reader_memory_file.h"
#include "core/system_files.h"
#include "qtcore/timing.h"

namespace cli {

// Nothing of these is reached on the command line: there is no results
// window to save, load, copy or print from.
class NoPanels : public ui::Panels {
public:
    void beginSave(const std::string&, ui::PanelCompletion done) override { done(std::nullopt); }
    void beginOpen(ui::PanelCompletion done) override { done(std::nullopt); }
};
class NoClipboard : public ui::Clipboard {
public:
    void clear() override {}
    void writeText(const std::string&) override {}
};
class NoPrinter : public ui::Printer {
public:
    ui::PrintOutcome printResults(const core::ReadOut&, const ui::PrintOptions&) override {
        return {ui::PrintOutcome::Status::Cancelled, {}};
    }
    ui::PrintOutcome exportPdf(const core::ReadOut&, const ui::PrintOptions&, const std::string&) override {
        return {ui::PrintOutcome::Status::Failed, "No printing from the command line"};
    }
};

// Console lines go to standard error when verbose.
class TapConsole : public ui::Console {
public:
    bool verbose = false;
    void line(const std::string& text) override;
};

class RecordingAlerts : public ui::Alerts {
public:
    std::function<void(const ui::Alert&)> raised;
    int runModal(const ui::Alert& alert) override {
        if (raised) raised(alert);
        return ui::kFirstButtonResponse;
    }
};

class RecordingProcess : public ui::Process {
public:
    std::function<void(int)> exited;
    void exit(int status) override {
        if (exited) exited(status);
    }
};

class HeadlessPlatform {
public:
    TapConsole console;
    RecordingAlerts alerts;
    RecordingProcess process;
    NoPanels panels;
    NoClipboard clipboard;
    NoPrinter printer;
    qtcore::QtTimers timers;
    qtcore::BlockingPause pause;
    qtcore::SystemClock clock;
    core::SystemFiles files;
    qtcore::ReaderMemoryFile readerMemory;   // the same as the window's

    // No desktop notifications on the command line.
    core::Platform platform();
};

}  // namespace cli
