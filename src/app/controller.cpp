#include "app/controller.h"

#include <algorithm>

#include "actions/calibration.h"
#include "actions/run_start.h"
#include "actions/small_actions.h"
#include "actions/stored_settings.h"
#include "app/my_variables.h"
#include "protocol/operator_alerts.h"
#include "app/port_advice.h"
#include "link/command_sender.h"
#include "link/receive_side.h"
#include "protocol/commands.h"
#include "protocol/dispatcher.h"
#include "results/result_actions.h"

namespace app {

std::string portLabel(const serial::Port& port) {
    const std::string stable = port.stableName();
    return stable.empty() ? port.name() : port.name() + " (" + stable + ")";
}

SerialPortDemoController::SerialPortDemoController(serial::PortRegistry& registry, const core::Platform& platform)
    : serialPortManager_(registry), platform_(platform) {
    lookForPorts();
    serialPortManager_.addObserver(this);
}

SerialPortDemoController::~SerialPortDemoController() {
    serialPortManager_.removeObserver(this);
    for (const auto& port : probed_)
        if (port->delegate() == this) port->setDelegate(nullptr);
}

void SerialPortDemoController::setSerialPort(serial::PortPtr port) {
    serialPort_ = std::move(port);
    if (!serialPort_) return;
    serialPort_->setDelegate(this);
    serialPort_->open();
}

// --- discovery --------------------------------------------------------------

void SerialPortDemoController::lookForPorts() {
    for (const serial::PortPtr& port : serialPortManager_.availablePorts()) {
        if (MyVariables::foundReader()) break;
        probed_.push_back(port);
        platform_.console->line("Probing " + portLabel(*port));
        setSerialPort(port);
        // A second attempt when the first open failed.
        port->setDelegate(this);
        port->open();
        sendString(protocol::command::kProbe);
        sendString(protocol::command::kProbe);
    }
    platform_.timers->singleShot(kSearchDeadline, [this] { searchDeadlinePassed(); });
}

void SerialPortDemoController::searchDeadlinePassed() {
    if (MyVariables::foundReader()) return;
    endRunWithoutReader(noReaderInformative());
}

std::string SerialPortDemoController::noReaderInformative() const {
    std::string text = kNoReaderInformative;
    for (const OpenFailure& failure : openFailures_) text += "\n" + describeOpenFailure(failure.port, failure.error);
    return text;
}

void SerialPortDemoController::endRunWithoutReader(const std::string& informative) {
    serialPort_.reset();
    // The run is over. Nothing is read while the alert waits for the
    // operator, so a device that keeps sending cannot fill the memory.
    releasePorts(nullptr);
    platform_.alerts->runModal({kNoReaderMessage, informative, {}});
    platform_.process->exit(0);
}

serial::PortPtr SerialPortDemoController::probedPort(const serial::Port& port) const {
    auto it = std::find_if(probed_.begin(), probed_.end(), [&](const auto& p) { return p.get() == &port; });
    return it == probed_.end() ? nullptr : *it;
}

void SerialPortDemoController::hasFoundAReaderWithSerialport(serial::Port& port) {
    if (MyVariables::foundReader()) return;
    MyVariables::foundReader() = true;
    serial::PortPtr reader = probedPort(port);
    setSerialPort(reader);
    platform_.console->line("Reader found on " + portLabel(port));
    releasePorts(&port);

    core::SettingsStore& store = settings();
    if (store.stringForKey(core::kCalibOnStart))
        if (const auto state = store.integerForKey(core::kCalibOnStart))
            outlets_.calibOnStart->setState(static_cast<int>(*state));
    if (outlets_.calibOnStart->state() == 1)
        sendString(protocol::command::kRecalibrate);
    else
        findLCs();
    grid_.build(outlets_);
}

// The other devices go back to their own programs, and their data can no
// longer be taken for the reader's.
void SerialPortDemoController::releasePorts(const serial::Port* keep) {
    for (const serial::PortPtr& port : probed_) {
        if (port.get() == keep) continue;
        port->setDelegate(nullptr);
        port->close();
    }
}

// --- port callbacks ---------------------------------------------------------

void SerialPortDemoController::onPortOpened(serial::Port&) {}

void SerialPortDemoController::onDataReceived(serial::Port& port, std::string_view bytes) {
    // Once the reader is known, what a released port delivered late is not its.
    if (MyVariables::foundReader() && &port != serialPort_.get()) return;
    std::string& buffer = MyVariables::replyBuffer();
    if (serial::receiveChunk(buffer, bytes, *platform_.console) != serial::ReceiveOutcome::Complete) return;
    protocol::dispatchReply(buffer, port, *this);
}

void SerialPortDemoController::onPortRemoved(serial::Port& port) {
    if (MyVariables::quitFlag()) return;
    // After adoption only the reader's own port ends the run.
    if (MyVariables::foundReader() && &port != serialPort_.get()) return;
    endRunWithoutReader(kNoReaderInformative);
}

void SerialPortDemoController::onPortError(serial::Port& port, const serial::PortError& error) {
    platform_.console->line("SerialPort " + port.name() + " encountered an error: " + error.text());
    if (error.operation != serial::PortError::Operation::Open || MyVariables::foundReader()) return;
    const bool known = std::any_of(openFailures_.begin(), openFailures_.end(),
                                   [&](const OpenFailure& f) { return f.port == port.name(); });
    if (!known) openFailures_.push_back({port.name(), error});
}

// --- port events and notifications ------------------------------------------

void SerialPortDemoController::serialPortsWereConnected(const serial::PortList& ports) {
    platform_.console->line("Ports were connected: " + serial::describePortList(ports));
    postUserNotificationForConnectedPorts(ports);
}

void SerialPortDemoController::serialPortsWereDisconnected(const serial::PortList& ports) {
    platform_.console->line("Ports were disconnected: " + serial::describePortList(ports));
    postUserNotificationForDisconnectedPorts(ports);
}

void SerialPortDemoController::postUserNotificationForConnectedPorts(const serial::PortList& ports) {
    postUserNotifications(ports, true);
}

void SerialPortDemoController::postUserNotificationForDisconnectedPorts(const serial::PortList& ports) {
    postUserNotifications(ports, false);
}

void SerialPortDemoController::postUserNotifications(const serial::PortList& ports, bool connected) {
    if (!platform_.notifications) return;
    for (const serial::PortPtr& port : ports) {
        ui::UserNotification note;
        note.title = connected ? "Serial Port Connected" : "Serial Port Disconnected";
        note.informativeText = "Serial Port " + port->name() +
                               (connected ? " was connected to your computer." : " was disconnected from your computer.");
        platform_.notifications->deliver(note, [this](std::uint32_t id) { userNotificationCenterDidDeliverNotification(id); });
    }
}

void SerialPortDemoController::userNotificationCenterDidDeliverNotification(std::uint32_t id) {
    platform_.timers->singleShot(kNotificationLifetime, [this, id] { platform_.notifications->remove(id); });
}

// --- core::Host -------------------------------------------------------------------

void SerialPortDemoController::sendString(const std::string& command) {
    serial::sendCommand(serialPort_.get(), command, *platform_.console, *platform_.pause);
}

void SerialPortDemoController::waitSeconds(int seconds) {
    platform_.pause->pause(std::chrono::seconds(seconds));
}

void SerialPortDemoController::findLCs() { actions::findLCs(*this); }
void SerialPortDemoController::switchButtonState() { actions::switchButtonState(outlets_); }
int SerialPortDemoController::runAlert(const ui::Alert& alert) { return platform_.alerts->runModal(alert); }
void SerialPortDemoController::consoleLine(const std::string& line) { platform_.console->line(line); }
std::chrono::system_clock::time_point SerialPortDemoController::now() const { return platform_.clock->now(); }
core::SettingsStore& SerialPortDemoController::settings() { return MyVariables::settings(); }
void SerialPortDemoController::checkForStoredSettings() { actions::checkForStoredSettings(outlets_, settings()); }

// --- actions ----------------------------------------------------------------

void SerialPortDemoController::Measure() { actions::measure(*this); }
void SerialPortDemoController::settingsButtonClick() { actions::toggleSettingsWindow(outlets_); }
void SerialPortDemoController::filterButtonClick(int position) { actions::calibrateFilter(*this, position); }
void SerialPortDemoController::doit() { actions::doit(*this); }

void SerialPortDemoController::cancelButton() {
    cancellingSetup_ = true;
    actions::cancelSetup(*this);
    cancellingSetup_ = false;
}

// The window's own close control: as cancel, so the idle buttons come back.
void SerialPortDemoController::measurementSetupClosed() {
    if (cancellingSetup_ || outlets_.MeasureButton->isEnabled()) return;
    switchButtonState();
}

void SerialPortDemoController::calibOnStartSwitch() { actions::calibOnStartSwitch(*this); }
void SerialPortDemoController::movePlateIN() { actions::movePlateIn(*this); }
void SerialPortDemoController::movePlateOUT() { actions::movePlateOut(*this); }

void SerialPortDemoController::loadData() { results::loadData(resultContext()); }
void SerialPortDemoController::saveData() { results::saveData(resultContext()); }
void SerialPortDemoController::copyToClipboard() { results::copyToClipboard(resultContext()); }
void SerialPortDemoController::printMeas() { results::printMeas(resultContext()); }

results::ResultContext SerialPortDemoController::resultContext() const {
    return {grid_, outlets_, platform_};
}

}  // namespace app
