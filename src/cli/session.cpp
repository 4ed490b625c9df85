#include "cli/session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <ctime>
#include <iostream>

#include "app/controller.h"
#include "app/run_variables.h"
#include "cli/exit_codes.h"
#include "cli/headless_platform.h"
#include "cli/read_out_render.h"
#include "protocol/commands.h"
#include "protocol/decoding.h"
#include "protocol/deadlines.h"
#include "serial_qt/qt_port_registry.h"

namespace cli {

using namespace std::chrono_literals;

namespace {

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

Session::Session(Progress& progress, bool verbose)
    : progress_(progress), verbose_(verbose), services_(std::make_unique<HeadlessPlatform>()) {
    services_->console.verbose = verbose_;
    services_->alerts.raised = [this](const ui::Alert& alert) { onAlert(alert); };
    services_->process.exited = [this](int status) { onExit(status); };
    events_.changed = [this] {
        // The reader is still at work: the silence starts again.
        if (silence_.isActive()) silence_.start();
        wake();
    };
    events_.found = [this](const std::string& label) {
        progress_.step("reader found on " + label);
        progress_.step("checking filters");
    };
    events_.phase = [this](app::RunPhase phase, std::chrono::milliseconds expected) { onPhase(phase, expected); };
    events_.fault = [this](app::FaultCode code, const std::string&) { onFault(code); };
    silence_.setSingleShot(true);
    connect(&silence_, &QTimer::timeout, this, [this] {
        if (!ended_) {
            progress_.message("the reader stopped answering");
            ended_ = kIncompleteReadOut;
        }
        wake();
    });
    ticker_.setInterval(250);
    connect(&ticker_, &QTimer::timeout, this, [this] { progress_.tick(); });
}

Session::~Session() {
    // Leaving: the removal reports of the ports are no run's end.
    MyVariables::quitFlag() = true;
    if (registry_) registry_->reportAllRemovedAtExit();
    if (controller_) controller_->removeObserver(&events_);
    controller_.reset();
}

std::optional<int> Session::start() {
    phase_ = Phase::Searching;
    progress_.step("looking for the reader");
    registry_ = std::make_unique<serial_qt::QtPortRegistry>();
    // As in the window: probing happens in the construction, the controls
    // are connected before the event loop delivers the first reply.
    controller_ = std::make_unique<app::SerialPortDemoController>(*registry_, services_->platform());
    controller_->addObserver(&events_);
    controller_->connectOutlets(windows_.outlets());
    // The search deadline ends a search without a reader; a reader that
    // stops answering during its filter check ends it here.
    return waitUntil([this] { return ready(); }, 30s);
}

bool Session::ready() const { return MyVariables::foundReader() && events_.filtersSeen; }

std::array<std::string, 6> Session::filters() const { return events_.wavelengths; }

std::vector<std::string> Session::usableFilters() const {
    std::vector<std::string> usable;
    for (const std::string& wavelength : events_.wavelengths)
        if (protocol::isUsableWavelength(wavelength)) usable.push_back(wavelength);
    return usable;
}

namespace {

// The steps of a measurement in their order.
constexpr app::RunPhase kPhases[] = {app::RunPhase::Shaking, app::RunPhase::PlateInit, app::RunPhase::Measuring,
                                     app::RunPhase::ReadOut};

std::string phaseName(app::RunPhase phase, std::chrono::milliseconds expected) {
    switch (phase) {
    case app::RunPhase::Shaking: return "shaking " + std::to_string(expected.count() / 1000) + " seconds";
    case app::RunPhase::PlateInit: return "init Plate";
    case app::RunPhase::Measuring: return "measuring";
    // The values follow the measurement within a second: the step shown stays.
    case app::RunPhase::ReadOut:
    case app::RunPhase::None: break;
    }
    return {};
}

}  // namespace

void Session::onPhase(app::RunPhase phase, std::chrono::milliseconds expected) {
    if (phase_ != Phase::Running) return;
    // This step's time and that of the steps after it.
    std::chrono::milliseconds left = expected;
    bool after = false;
    for (app::RunPhase later : kPhases) {
        if (after) left += protocol::expectedDuration(later, shakeSeconds_);
        after = after || later == phase;
    }
    progress_.expectLeft(left);
    progress_.step(phaseName(phase, expected));
}

void Session::onFault(app::FaultCode code) {
    faultTold_ = true;
    const int status = exitCodeForFault(code);
    if (status >= kError42 && status <= kOtherReaderFault && MyVariables::foundReader()) {
        // The controller recalibrates the reader now; the run ends once the
        // reader is back in a known state.
        if (!fault_) fault_ = status;
        events_.filtersSeen = false;
        phase_ = Phase::Recovering;
        progress_.step("checking filters");
    } else if (!ended_) {
        ended_ = status;
    }
}

void Session::onAlert(const ui::Alert& alert) {
    std::string text = oneLine(alert.message);
    if (!alert.informative.empty()) text += ": " + oneLine(alert.informative);
    progress_.message(text);
    // An alert that tells of no fault ends the run too.
    if (!faultTold_ && !fault_ && !ended_) ended_ = kFailure;
    faultTold_ = false;
    wake();
}

void Session::onExit(int status) {
    if (!ended_) ended_ = status == 0 ? kNoReader : kFailure;
    wake();
}

void Session::interrupt(int signal) {
    if (!interrupted_) interrupted_ = 128 + signal;
    if (phase_ == Phase::Running || phase_ == Phase::Recovering)
        progress_.message("stopping once the reader has finished the current step");
    wake();
}

void Session::wake() {
    if (!loop_ || waking_) return;
    waking_ = true;
    // After the event being handled now, the dispatcher's step included.
    QTimer::singleShot(0, this, [this] {
        waking_ = false;
        if (loop_) loop_->quit();
    });
}

std::optional<int> Session::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds silence) {
    QEventLoop loop;
    loop_ = &loop;
    if (silence.count() > 0) silence_.start(silence);
    ticker_.start();
    std::optional<int> result;
    for (;;) {
        if (ended_) {
            result = ended_;
            break;
        }
        if (fault_) {
            if (ready()) {
                result = fault_;
                break;
            }
        } else if (done()) {
            break;
        }
        if (interrupted_ && phase_ != Phase::Running && phase_ != Phase::Recovering) {
            result = interrupted_;
            break;
        }
        loop.exec();
    }
    ticker_.stop();
    silence_.stop();
    loop_ = nullptr;
    return result;
}

int Session::measure(const MeasureSetup& setup, core::ReadOut& readOut) {
    phase_ = Phase::SettingUp;
    progress_.begin(std::chrono::milliseconds(9000 + 1000 * setup.shakeSeconds));
    progress_.step("plate out");
    shakeSeconds_ = setup.shakeMode.empty() ? 0 : setup.shakeSeconds;
    events_.mark();
    controller_->Measure();
    // As a person does: the set-up window is filled in once the plate
    // carrier's answer has been handled.
    if (auto status = waitUntil([this] { return events_.movedOut == true; }, 30s)) {
        if (*status == interrupted_ && windows_.measNaow.isVisible()) controller_->cancelButton();
        return *status;
    }
    if (interrupted_) {
        controller_->cancelButton();
        return interrupted_;
    }
    if (!windows_.waveLength.selectTitle(setup.filter) ||
        !windows_.reference.selectTitle(setup.reference.empty() ? "---" : setup.reference)) {
        controller_->cancelButton();
        progress_.message("the reader has no filter " + setup.filter);
        return kBadArguments;
    }
    windows_.shakingMode.selectTitle(setup.shakeMode.empty() ? "---" : setup.shakeMode);
    if (!setup.shakeMode.empty()) windows_.shakingTime.setText(std::to_string(setup.shakeSeconds));

    phase_ = Phase::Running;
    events_.mark();
    controller_->doit();
    const auto silence = std::chrono::milliseconds(60000 + 1000 * setup.shakeSeconds);
    const auto decoded = [this] { return events_.taken && !events_.taken->failed; };
    if (auto status = waitUntil(decoded, silence)) {
        phase_ = Phase::Idle;
        // What came but could not be decoded, with its raw text, for the archive.
        if (events_.taken && events_.taken->failed) readOut = *events_.taken;
        return *status;
    }
    readOut = *events_.taken;
    readOut.measurementFilter = setup.filter;
    readOut.referenceFilter = setup.reference;
    readOut.shaking = {setup.shakeMode, setup.shakeMode.empty() ? 0 : setup.shakeSeconds};
    phase_ = Phase::Idle;
    // The answer to "OD" closes the dialogue, as in the window; it may have
    // come in the same turn of the event loop as the read-out.
    waitUntil([this] { return events_.closedSeen; }, 3s);
    ended_.reset();
    return interrupted_ ? interrupted_ : kSuccess;
}

std::optional<int> Session::idleUntil(std::chrono::steady_clock::time_point until) {
    // One precise timer for the due time, set again for what is left should
    // it come a fraction of a millisecond early. It ends the wait itself
    // rather than through wake(), which a wake-up under way would swallow.
    QTimer due;
    due.setSingleShot(true);
    due.setTimerType(Qt::PreciseTimer);
    const auto arm = [&due, until] {
        const auto left = until - std::chrono::steady_clock::now();
        due.start(std::max(0ms, std::chrono::ceil<std::chrono::milliseconds>(left)));
    };
    connect(&due, &QTimer::timeout, this, [this, arm, until] {
        if (std::chrono::steady_clock::now() < until) return arm();
        if (loop_) loop_->quit();
    });
    arm();
    phase_ = Phase::Idle;
    return waitUntil([until] { return std::chrono::steady_clock::now() >= until; }, 0ms);
}

std::chrono::steady_clock::time_point Session::lastStart() const { return controller_->runStartedSteady(); }

int Session::plate(bool in) {
    phase_ = Phase::Running;
    progress_.step(in ? "plate in" : "plate out");
    events_.mark();
    if (in)
        controller_->movePlateIN();
    else
        controller_->movePlateOUT();
    auto status = waitUntil([this, in] { return events_.movedOut == !in; }, 60s);
    phase_ = Phase::Idle;
    if (status) return *status;
    if (!in) waitUntil([this] { return events_.closedSeen; }, 3s);
    ended_.reset();
    return interrupted_ ? interrupted_ : kSuccess;
}

int Session::calibrate() {
    phase_ = Phase::Running;
    progress_.step("calibrating");
    events_.filtersSeen = false;
    progress_.step("checking filters");
    // The recalibration the window sends at start when asked to: "PI",
    // whose answer leads to a fresh filter check.
    controller_->sendString(protocol::command::kRecalibrate);
    auto status = waitUntil([this] { return ready(); }, 120s);
    phase_ = Phase::Idle;
    if (status) return *status;
    return interrupted_ ? interrupted_ : kSuccess;
}

}  // namespace cli
