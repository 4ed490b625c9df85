#pragma once
// One run of the command line: the window's controller on headless
// controls, driven as a person drives the window (wait for the filter check,
// Measure, set up, Start), and followed through what the controller does to
// the controller tells its observers.
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cli/headless_controls.h"
#include "cli/progress.h"
#include "cli/run_events.h"
#include "core/alerts.h"
#include "core/read_out.h"

namespace serial_qt {
class QtPortRegistry;
}
namespace app {
class SerialPortDemoController;
}

namespace cli {

class HeadlessPlatform;

struct MeasureSetup {
    std::string filter;                // "450"
    std::string reference;             // "" for none
    std::string shakeMode;             // "" for none; "low", "medium", "high", "wide"
    int shakeSeconds = 0;
};

class Session : public QObject {
    Q_OBJECT
public:
    Session(Progress& progress, bool verbose);
    ~Session() override;

    // Looks for the reader and waits for the end of the filter check.
    // Nothing when the reader is ready, else the exit status.
    std::optional<int> start();

    // The six filter positions' wavelengths as the reader reported them.
    std::array<std::string, 6> filters() const;
    // The wavelengths a measurement can use, in the positions' order.
    std::vector<std::string> usableFilters() const;

    // Measure and Start; `readOut` receives the read-out. Returns the exit status.
    int measure(const MeasureSetup& setup, core::ReadOut& readOut);
    int plate(bool in);
    // Waits with the reader idle; the exit status when interrupted.
    std::optional<int> idleUntil(std::chrono::steady_clock::time_point until);
    // When the latest measure() carried out Start, on the steady clock.
    std::chrono::steady_clock::time_point lastStart() const;
    int calibrate();

    // SIGINT/SIGTERM arrived: stop at the next safe point.
    void interrupt(int signal);
    int interruptStatus() const { return interrupted_; }

private:
    enum class Phase { Idle, Searching, SettingUp, Running, Recovering };

    // Runs the event loop until `done` holds, the run ends or nothing comes
    // from the reader for `silence`. Returns the exit status, or nothing
    // when `done` holds.
    std::optional<int> waitUntil(const std::function<bool()>& done, std::chrono::milliseconds silence);
    void wake();
    void onAlert(const ui::Alert& alert);
    void onExit(int status);
    void onFault(app::FaultCode code);
    void onPhase(app::RunPhase phase, std::chrono::milliseconds expected);
    bool ready() const;

    Progress& progress_;
    bool verbose_;
    std::unique_ptr<HeadlessPlatform> services_;
    std::unique_ptr<serial_qt::QtPortRegistry> registry_;
    std::unique_ptr<app::SerialPortDemoController> controller_;
    HeadlessWindows windows_;

    Phase phase_ = Phase::Idle;
    RunEvents events_;
    bool faultTold_ = false;             // the next alert tells of a fault already counted
    std::optional<int> ended_;           // the run has ended with this status
    std::optional<int> fault_;           // a reader fault raised; recovering
    int shakeSeconds_ = 0;               // of the measurement under way
    int interrupted_ = 0;
    bool waking_ = false;
    std::function<bool()> done_;
    QEventLoop* loop_ = nullptr;
    QTimer silence_;
    QTimer ticker_;
};

}  // namespace cli
