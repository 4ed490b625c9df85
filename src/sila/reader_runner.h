#pragma once
// The reader's side of the server, on the Qt main thread: the window's
// controller on headless controls, driven one command at a time as a
// person drives the window, and followed through its typed events. Every
// call here comes on the main thread (the gRPC side posts them).
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/controller_events.h"
#include "cli/headless_controls.h"
#include "cli/headless_platform.h"
#include "sila/execution.h"
#include "sila/read_request.h"
#include "sila/state_board.h"
#include "storage/archive.h"

namespace serial_qt {
class QtPortRegistry;
}
namespace app {
class SerialPortDemoController;
}
namespace storage {
class ArchiveRecorder;
}
namespace archive_qt {
class ArchiveService;
}
namespace qtcore {
class QtSettingsStore;
}

namespace sila {

// A series' bar, which nobody sees here.
class UnseenProgress : public ui::Progress {
public:
    void setVisible(bool) override {}
    void setRange(int, int) override {}
    void setValue(int) override {}
};

// The controller's questions, answered as the server's operator would: go
// on without a reader (so one plugged in later is found and taken), take a
// reader that turns up, and the first button of any other.
class ServerAlerts : public ui::Alerts {
public:
    int runModal(const ui::Alert& alert) override;
};

// Timers of one controller: when it goes, those still due do nothing.
class GuardedTimers : public ui::Timers {
public:
    explicit GuardedTimers(ui::Timers& inner) : inner_(inner) {}
    void singleShot(std::chrono::milliseconds delay, std::function<void()> action) override;
    void retire() { *alive_ = false; }

private:
    ui::Timers& inner_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The controller's pauses: a result held for the client goes out as the
// next pause begins, that is once the command before it has been written
// (the last command of a read), not after that command's pause.
class ResultAtPause : public ui::Pause {
public:
    explicit ResultAtPause(ui::Pause& inner) : inner_(inner) {}
    void pause(std::chrono::microseconds duration) override;
    void hold(std::function<void()> deliver) { held_ = std::move(deliver); }
    void flush();

private:
    ui::Pause& inner_;
    std::function<void()> held_;
};

class ReaderRunner : public QObject, public app::ControllerObserver {
    Q_OBJECT
public:
    enum class Kind { ReadPlate, ReadSeries, Calibrate, PlateIn, PlateOut };
    struct Job {
        Kind kind = Kind::ReadPlate;
        ReadRequest request;
        std::shared_ptr<Execution> execution;
        std::string client;   // the client's address, for the archive
    };

    // `verbose`: every command and reply on standard error.
    ReaderRunner(StateBoard& board, bool verbose);
    ~ReaderRunner() override;

    // Looks for the reader; the state says when it is ready.
    void start();
    // Simulation mode: the program's own simulated reader on a pseudo-terminal
    // instead of the real one, and back. Only while no command runs or
    // waits; false with the reason otherwise.
    bool useSimulator(bool on, std::string& error);
    // Queued: jobs run one after the other, each once the reader is idle.
    void submit(Job job);
    // Cancel: a job still waiting ends at once, a read ends before its
    // measurement starts (nothing more is sent), a series after the read
    // under way. False when this execution cannot be cancelled any more.
    bool cancel(const std::string& uuid);
    // Every waiting job, and the one under way as far as it can be.
    void cancelAll();
    // Ends after the job under way; `quit` is called then (at once when idle).
    void requestQuit(std::function<void()> quit);

    // app::ControllerObserver
    void readerFound(const std::string& port, const std::string& stableName) override;
    void filtersKnown(const std::array<std::string, 6>& wavelengths) override;
    void phaseEntered(app::RunPhase phase, std::chrono::milliseconds expected) override;
    void plateMoved(bool out) override;
    void readOutTaken(const core::ReadOut& read) override;
    void faulted(app::FaultCode code, const std::string& text) override;
    void idle() override;
    void seriesEnded() override;

private:
    enum class Stage { None, PlateOut, Reading, Recovering, Calibrating, Moving };

    void later(std::function<void()> step);
    void next();
    void begin(Job job);
    void continueRead();
    void succeedCurrent(std::string responses);
    void failCurrent(const grpc::Status& error);
    void endCurrent();
    void noReader();
    void armWatch(std::chrono::milliseconds within);
    void connectReader();
    void disconnectReader();
    std::chrono::milliseconds remainingAfter(app::RunPhase phase) const;

    StateBoard& board_;
    cli::HeadlessPlatform services_;
    ServerAlerts alerts_;
    cli::HeadlessWindows windows_;
    cli::HeadlessTextCell repeatCount_, repeatInterval_;
    cli::HeadlessCheckBox shakeEveryRead_;
    cli::HeadlessButton stopButton_{"Stop"};
    UnseenProgress seriesProgress_;
    std::unique_ptr<qtcore::QtSettingsStore> settings_;
    std::unique_ptr<archive_qt::ArchiveService> archive_;
    std::unique_ptr<storage::ArchiveRecorder> recorder_;
    storage::Provenance provenance_;   // the server's own
    std::unique_ptr<serial_qt::QtPortRegistry> registry_;
    std::unique_ptr<GuardedTimers> timers_;
    ResultAtPause pause_{services_.pause};
    std::unique_ptr<app::SerialPortDemoController> controller_;

    std::deque<Job> queue_;
    std::optional<Job> current_;
    Stage stage_ = Stage::None;
    bool ready_ = false;        // filters known, no recovery under way
    bool withoutReader_ = false;
    std::optional<grpc::Status> error_;   // the fault of the job under way
    std::optional<core::ReadOut> read_;
    std::vector<std::string> readIds_;
    std::string seriesId_;
    std::function<void()> quit_;
    QTimer watch_;              // steps the controller sets no deadline for
    std::unique_ptr<QProcess> simulator_;
    std::unique_ptr<QTemporaryDir> simulatorDir_;
    std::optional<std::string> realPorts_, realNoSystemPorts_;   // the environment before simulation
};

}  // namespace sila
