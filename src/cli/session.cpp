#include "cli/session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <ctime>
#include <iostream>

#include "app/controller.h"
#include "app/my_variables.h"
#include "cli/exit_codes.h"
#include "cli/headless_platform.h"
#include "cli/read_out_render.h"
#include "protocol/commands.h"
#include "qt/qt_port_registry.h"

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
    services_->console.tap = [this](const std::string& line) { onConsole(line); };
    services_->alerts.raised = [this](const ui::Alert& alert) { onAlert(alert); };
    services_->process.exited = [this](int status) { onExit(status); };
    windows_.initInfo.onSet = [this](const std::string& text) { onStatus(text); };
    for (HeadlessButton& b : windows_.filterButtons)
        b.onTitle = [this](const std::string&) {
            ++titled_;
            wake();
        };
    windows_.measurement.onVisible = [this](bool visible) {
        // The results window opens as the read-out arrives; the grid is
        // filled in the same step, so it is read once that step is over.
        if (visible && phase_ == Phase::Running) readOutShown_ = true;
        wake();
    };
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
    controller_.reset();
}

std::optional<int> Session::start() {
    phase_ = Phase::Searching;
    progress_.step("looking for the reader");
    registry_ = std::make_unique<serial_qt::QtPortRegistry>();
    // As in the window: probing happens in the construction, the controls
    // are connected before the event loop delivers the first reply.
    controller_ = std::make_unique<app::SerialPortDemoController>(*registry_, services_->platform());
    // The record the window's grid shows, with the raw counts.
    controller_->addReadOutObserver([this](core::ReadOut& read) {
        // A read-out that could not be decoded is kept too: it is archived.
        if (phase_ == Phase::Running) observed_ = read;
    });
    controller_->connectOutlets(windows_.outlets());
    // The search deadline ends a search without a reader; a reader that
    // stops answering during its filter check ends it here.
    return waitUntil([this] { return ready(); }, 30s);
}

bool Session::ready() const { return MyVariables::foundReader() && checkBegan_ && titled_ >= 6; }

std::array<std::string, 6> Session::filters() const { return MyVariables::filterWavelengths(); }

std::vector<std::string> Session::usableFilters() const { return windows_.waveLength.itemTitles(); }

void Session::onStatus(const std::string& text) {
    if (text == "..checking filters..") {
        checkBegan_ = true;
        titled_ = 0;
        phase_ = phase_ == Phase::Searching ? Phase::Checking : phase_;
    }
    progress_.step(stepName(text));
    wake();
}

void Session::onConsole(const std::string& line) {
    if (line.rfind("-> ", 0) == 0) {
        if (line != "-> DUMPED") received_ += line.substr(3);
        if (silence_.isActive()) silence_.start();
    } else if (line.rfind("Reader found on ", 0) == 0) {
        port_ = line.substr(16);
        progress_.step("reader found on " + port_);
    }
    wake();
}

void Session::onAlert(const ui::Alert& alert) {
    const int code = exitCodeForAlert(alert);
    std::string text = oneLine(alert.message);
    if (!alert.informative.empty()) text += ": " + oneLine(alert.informative);
    progress_.message(text);
    if (code >= kError42 && code <= kOtherReaderFault && MyVariables::foundReader()) {
        // The controller recalibrates the reader now; the run ends once the
        // reader is back in a known state.
        if (!fault_) fault_ = code;
        checkBegan_ = false;
        titled_ = 0;
        phase_ = Phase::Recovering;
    } else if (!ended_) {
        ended_ = code;
    }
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

bool Session::replyReceived(const std::string& reply) const {
    const size_t at = received_.find(reply);
    return at != std::string::npos && received_.find('\r', at) != std::string::npos;
}

int Session::measure(const MeasureSetup& setup, core::ReadOut& readOut) {
    phase_ = Phase::SettingUp;
    progress_.begin(std::chrono::milliseconds(9000 + 1000 * setup.shakeSeconds));
    progress_.step("plate out");
    markReceived();
    controller_->Measure();
    // As a person does: the set-up window is filled in once the plate
    // carrier's answer has been handled.
    if (auto status = waitUntil([this] { return replyReceived("RIer"); }, 30s)) {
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
    readOutShown_ = false;
    observed_.reset();
    markReceived();
    controller_->doit();
    const auto silence = std::chrono::milliseconds(60000 + 1000 * setup.shakeSeconds);
    if (auto status = waitUntil([this] { return readOutShown_; }, silence)) {
        phase_ = Phase::Idle;
        // What came but could not be decoded, with its raw text, for the archive.
        if (observed_ && observed_->failed) readOut = *observed_;
        return *status;
    }
    // The results window opens only after the controller handed the record on.
    if (!observed_ || observed_->failed) {
        phase_ = Phase::Idle;
        return kFailure;
    }
    readOut = *observed_;
    readOut.measurementFilter = setup.filter;
    readOut.referenceFilter = setup.reference;
    readOut.shaking = {setup.shakeMode, setup.shakeMode.empty() ? 0 : setup.shakeSeconds};
    phase_ = Phase::Idle;
    // The answer to "OD" closes the dialogue, as in the window; it may have
    // come in the same turn of the event loop as the read-out.
    const std::string marker = readOut.isDual() ? "RDer00" : "RNer00";
    waitUntil(
        [this, marker] {
            const size_t readAt = received_.find(marker);
            const size_t at = received_.find("ODer", readAt == std::string::npos ? 0 : readAt);
            return at != std::string::npos && received_.find('\r', at) != std::string::npos;
        },
        3s);
    ended_.reset();
    return interrupted_ ? interrupted_ : kSuccess;
}

std::optional<int> Session::idleUntil(std::chrono::steady_clock::time_point until) {
    // Looked at again every 100 ms: a single wake-up at the due time could
    // fall on a wake-up already under way and be lost, leaving the series
    // waiting for good.
    QTimer poll;
    poll.setInterval(100ms);
    connect(&poll, &QTimer::timeout, this, [this] { wake(); });
    poll.start();
    phase_ = Phase::Idle;
    return waitUntil([until] { return std::chrono::steady_clock::now() >= until; }, 0ms);
}

int Session::plate(bool in) {
    phase_ = Phase::Running;
    progress_.step(in ? "plate in" : "plate out");
    markReceived();
    if (in)
        controller_->movePlateIN();
    else
        controller_->movePlateOUT();
    const std::string reply = in ? "CDer" : "RIer";
    auto status = waitUntil([&] { return replyReceived(reply); }, 60s);
    phase_ = Phase::Idle;
    if (status) return *status;
    if (!in) waitUntil([this] { return replyReceived("OD"); }, 3s);
    ended_.reset();
    return interrupted_ ? interrupted_ : kSuccess;
}

int Session::calibrate() {
    phase_ = Phase::Running;
    progress_.step("calibrating");
    checkBegan_ = false;
    titled_ = 0;
    // The recalibration the window sends at start when asked to: "PI",
    // whose answer leads to a fresh filter check.
    controller_->sendString(protocol::command::kRecalibrate);
    auto status = waitUntil([this] { return ready(); }, 120s);
    phase_ = Phase::Idle;
    if (status) return *status;
    return interrupted_ ? interrupted_ : kSuccess;
}

}  // namespace cli
