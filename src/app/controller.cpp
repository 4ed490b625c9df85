/*
 * Runs the reader from discovery to the finished read. Ports are probed until one answers;
 * received bytes become replies, the dispatcher turns each reply into steps, and carryOut performs
 * them. Sending a command or carrying out steps arms a deadline for the answer now awaited, and a
 * missed deadline goes back to the dispatcher for more steps. A read is described, archived,
 * reported to the observers and then shown. The found-reader flag, the reply buffer and the quit
 * flag live in MyVariables, outside this object, and the operator's actions are mostly passed on
 * to free functions.
 */
#include "app/controller.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/reduction_exports.h"
#include "actions/calibration.h"
#include "actions/run_start.h"
#include "actions/button_actions.h"
#include "actions/stored_settings.h"
#include "app/run_variables.h"
#include "protocol/operator_alerts.h"
#include "app/port_advice.h"
#include "exports/export_actions.h"
#include "exports/read_fields.h"
#include "link/command_sender.h"
#include "link/reader_choice.h"
#include "link/receive_side.h"
#include "protocol/commands.h"
#include "protocol/deadlines.h"
#include "protocol/decoding.h"
#include "protocol/dispatcher.h"
#include "core/iso_time.h"
#include "core/uuid.h"
#include "results/result_actions.h"

namespace app {

std::string portLabel(const serial::Port& port) {
    const std::string stable = port.stableName();
    return stable.empty() ? port.name() : port.name() + " (" + stable + ")";
}

SerialPortDemoController::SerialPortDemoController(serial::PortRegistry& registry, const core::Platform& platform)
    : serialPortManager_(registry), platform_(platform) {
    // Probing starts inside the constructor, before connectOutlets can have been called, so the
    // search begins without any widgets.
    lookForPorts();
    serialPortManager_.addObserver(this);
}

SerialPortDemoController::~SerialPortDemoController() {
    serialPortManager_.removeObserver(this);
    // Ports are held by shared pointers and can outlive the controller, so their way back to it is
    // cut. A port that has since been given another delegate keeps it.
    for (const auto& port : probed_)
        if (port->delegate() == this) port->setDelegate(nullptr);
}

void SerialPortDemoController::connectOutlets(const core::Outlets& outlets) {
    outlets_ = outlets;
    // setIdle(false) disables the buttons, so nothing can be started until a reader is known.
    if (!MyVariables::foundReader() && outlets_.MeasureButton) setIdle(false);
}

void SerialPortDemoController::removeObserver(ControllerObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void SerialPortDemoController::setSerialPort(serial::PortPtr port) {
    serialPort_ = std::move(port);
    if (!serialPort_) return;
    // The delegate is set before opening, so that an error raised by open() already reaches
    // onPortError.
    serialPort_->setDelegate(this);
    serialPort_->open();
}

// --- discovery --------------------------------------------------------------

void SerialPortDemoController::lookForPorts() {
    const core::ReaderMemory* memory = platform_.readerMemory;
    // Without a reader memory the choice is made from the environment variable alone, with an
    // empty adapter and nothing pinned.
    const serial::ReaderChoice choice = serial::readerChoice(
        std::getenv(serial::kReaderVariable), memory ? memory->adapter() : "", memory && memory->pinned());
    if (!choice.only.empty()) platform_.console->line("Looking for the reader on " + choice.only + " only");
    for (const serial::PortPtr& port : serial::orderForProbing(serialPortManager_.availablePorts(), choice)) {
        // Once a reader has been adopted, the ports further down the order are not opened at all.
        if (MyVariables::foundReader()) break;
        probe(port);
    }
    // The timer is started even when the reader has already been found; searchDeadlinePassed then
    // returns at once.
    platform_.timers->singleShot(kSearchDeadline, [this] { searchDeadlinePassed(); });
}

void SerialPortDemoController::probe(const serial::PortPtr& port) {
    // Recorded before anything is sent, because adoption looks the answering port up in this list
    // and releasePorts closes what is in it.
    probed_.push_back(port);
    platform_.console->line("Probing " + portLabel(*port));
    setSerialPort(port);
    // A second attempt when the first open failed.
    port->setDelegate(this);
    port->open();
    sendString(protocol::command::kProbe);
    sendString(protocol::command::kProbe);
}

void SerialPortDemoController::searchDeadlinePassed() {
    if (MyVariables::foundReader()) return;
    // Observers hear of the fault before the alert, which waits for the operator.
    tell([](ControllerObserver& o) { o.faulted(FaultCode::NoReader, {}); });
    endRunWithoutReader(noReaderInformative());
}

std::string SerialPortDemoController::noReaderInformative() const {
    std::string text = protocol::kNoReaderInformative;
    // Adds one line for each port that could not be opened, so the operator sees why a connected
    // reader may have stayed silent.
    for (const OpenFailure& failure : openFailures_) text += "\n" + describeOpenFailure(failure.port, failure.error);
    return text;
}

void SerialPortDemoController::endRunWithoutReader(const std::string& informative) {
    serialPort_.reset();
    // The run is over. Nothing is read while the alert waits for the
    // operator, so a device that keeps sending cannot fill the memory.
    releasePorts(nullptr);
    // When the operator has already chosen to go on without a reader, the ports are still released
    // but the question is not asked again.
    if (withoutReader_) return;
    const int response = platform_.alerts->runModal(
        {protocol::kNoReaderMessage, informative, {"OK", std::string(protocol::kContinueWithoutReader)}});
    // Buttons are counted from kFirstButtonResponse, so plus one is the second, "continue without
    // reader". Each other response ends the process.
    if (response == ui::kFirstButtonResponse + 1) {
        continueWithoutReader();
        return;
    }
    platform_.process->exit(0);
}

// Finds the shared pointer behind a port reference by comparing addresses; null when the port was
// never probed.
serial::PortPtr SerialPortDemoController::probedPort(const serial::Port& port) const {
    auto it = std::find_if(probed_.begin(), probed_.end(), [&](const auto& p) { return p.get() == &port; });
    return it == probed_.end() ? nullptr : *it;
}

// Adopts the port that answered. The found flag goes up first, then the port becomes the current
// one, the others are released, the adapter is remembered, and either a recalibration or the
// filter check starts. A declined offer takes the flag back and leaves the rest untouched.
void SerialPortDemoController::hasFoundAReaderWithSerialport(serial::Port& port) {
    if (MyVariables::foundReader()) return;
    MyVariables::foundReader() = true;
    // While the offer is open a second answer does not offer it again.
    if (withoutReader_ && !offerReturningReader(port)) {
        MyVariables::foundReader() = false;
        return;
    }
    serial::PortPtr reader = probedPort(port);
    // The probing loop may have moved serialPort_ on to a later port by the time an earlier one
    // answers, so it is set back to the one that did.
    setSerialPort(reader);
    platform_.console->line("Reader found on " + portLabel(port));
    tell([&port](ControllerObserver& o) { o.readerFound(port.name(), port.stableName()); });
    releasePorts(&port);
    // Asked first next time (a pinned reader keeps its adapter).
    if (core::ReaderMemory* memory = platform_.readerMemory; memory && !memory->pinned()) {
        const std::string identity = serial::adapterIdentity(port);
        // Written only when the adapter has changed, which spares the store a write at each start
        // with the same reader.
        if (memory->adapter() != identity) memory->remember(identity);
    }

    core::SettingsStore& store = settings();
    // A stored state overrides the switch; without one the switch keeps the state it has, and that
    // decides below.
    if (store.stringForKey(core::kCalibOnStart))
        if (const auto state = store.integerForKey(core::kCalibOnStart))
            outlets_.calibOnStart->setState(static_cast<int>(*state));
    if (outlets_.calibOnStart->state() == 1) {
        // Usable once the filter check after the recalibration has ended.
        setIdle(false);
        sendString(protocol::command::kRecalibrate);
    } else {
        findLCs();
    }
    grid_.build(outlets_);
}

// The other devices go back to their own programs, and their data can no
// longer be taken for the reader's.
void SerialPortDemoController::releasePorts(const serial::Port* keep) {
    for (const serial::PortPtr& port : probed_) {
        // Passing null keeps none, so all probed ports are released.
        if (port.get() == keep) continue;
        // The delegate goes first, so that nothing the port reports while closing comes back here.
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
    const serial::ReceiveOutcome outcome = serial::receiveChunk(buffer, bytes, *platform_.console);
    if (outcome == serial::ReceiveOutcome::Dropped) {
        // Tells the dispatcher whether the lost chunk contained a carriage return, and so the end
        // of the reply it belonged to.
        const bool endsReply = bytes.find('\r') != std::string_view::npos;
        const protocol::Steps steps = dispatcher_.onDamagedChunk(buffer, endsReply);
        // Without steps the buffer keeps what it has and later chunks go on filling it. With steps
        // the damaged reply is given up, and the buffer is emptied before they run so that its
        // remains do not mix with the next reply.
        if (steps.empty()) return;
        buffer.clear();
        carryOut(steps, port);
        return;
    }
    if (outcome != serial::ReceiveOutcome::Complete) return;
    // Each reply on its own, also when several came in one read.
    for (std::string reply : serial::takeReplies(buffer)) {
        // Checked again for each reply, because the steps of the one before may have adopted
        // another port or dropped the current one. With three replies in one read and the port
        // lost during the first, the other two are ignored.
        if (MyVariables::foundReader() && &port != serialPort_.get()) return;
        carryOut(dispatcher_.onReply(reply, replyInputs()), port);
    }
}

protocol::ReplyInputs SerialPortDemoController::replyInputs() const {
    // A filter whose widget is not connected is left at its default.
    protocol::ReplyInputs inputs;
    inputs.readerFound = MyVariables::foundReader();
    if (outlets_.WaveLengthDropButton) inputs.measurementFilter = outlets_.WaveLengthDropButton->selectedTitle();
    if (outlets_.ReferenceWLbutton) inputs.referenceFilter = outlets_.ReferenceWLbutton->selectedTitle();
    return inputs;
}

// Carries out the steps strictly in order. A step can itself lead to more sending, so deadlines
// may be armed on the way; the call at the end covers lists in which nothing was sent.
void SerialPortDemoController::carryOut(const protocol::Steps& steps, serial::Port& port) {
    using Kind = protocol::Step::Kind;
    for (const protocol::Step& step : steps) {
        switch (step.kind) {
        case Kind::Send: sendString(step.text); break;
        case Kind::Wait: waitSeconds(step.seconds); break;
        case Kind::SetStatus:
            if (outlets_.InitInfo) outlets_.InitInfo->setText(statusText(step.text));
            break;
        case Kind::AdoptPort: hasFoundAReaderWithSerialport(port); break;
        case Kind::CheckFilters: findLCs(); break;
        case Kind::ShowFilter:
            protocol::applyFilterReply(step.filter, outlets_, MyVariables::filterWavelengths(), WLbuttons_);
            // The check asks the six positions in order: the last answer ends it.
            if (step.filter.position == 6)
                tell([](ControllerObserver& o) { o.filtersKnown(MyVariables::filterWavelengths()); });
            break;
        // A ShowReadOut step has to carry a read, since it is dereferenced unchecked.
        case Kind::ShowReadOut: showReadOut(*step.readOut); break;
        case Kind::ReadOutFailed: readOutFailed(step.text); break;
        case Kind::Alert:
            if (step.fault) {
                // Only a reader fault passes its message on to the observers; for the other faults
                // the code stands alone.
                const std::string text = step.fault == FaultCode::ReaderFault ? step.alert.message : std::string();
                tell([&step, &text](ControllerObserver& o) { o.faulted(*step.fault, text); });
            }
            if (series_.active) {
                // A fault ends the series; the reads before it are kept.
                ui::Alert alert = step.alert;
                // For a fault in the third of ten reads this adds "(In read 3 of 10; the reads
                // before it are kept.)". It has to be put together before endSeries().
                alert.informative += "\n(In read " + std::to_string(series_.cycle) + " of " +
                                     std::to_string(series_.repeat.count) + "; the reads before it are kept.)";
                endSeries();
                runAlert(alert);
            } else {
                runAlert(step.alert);
            }
            break;
        case Kind::Idle: setIdle(true); break;
        case Kind::Busy: setIdle(false); break;
        case Kind::Log: consoleLine(step.text); break;
        case Kind::PlateMoved: {
            const bool out = step.plateOut;
            tell([out](ControllerObserver& o) { o.plateMoved(out); });
            break;
        }
        case Kind::Closed: tell([](ControllerObserver& o) { o.closed(); }); break;
        }
    }
    armDeadline();
}

// Fills in the circumstances of a read. Shaking, start time and layout were noted when the run
// started; the filters, port and reader name are taken as they are on arrival.
void SerialPortDemoController::describeRun(core::ReadOut& read) const {
    read.source = core::ReadOut::Source::Reader;
    const auto measurement = outlets_.WaveLengthDropButton ? outlets_.WaveLengthDropButton->selectedTitle()
                                                           : std::nullopt;
    const auto reference = outlets_.ReferenceWLbutton ? outlets_.ReferenceWLbutton->selectedTitle() : std::nullopt;
    read.measurementFilter = measurement.value_or("");
    // "---" is the choice for no reference and gives an empty filter, while the label below shows
    // the title as it stands.
    read.referenceFilter = reference && *reference != "---" ? *reference : "";
    read.shaking = runShaking_;
    read.started = runStarted_;
    read.arrived = now();
    // The offset is that of the arrival time, so a run across a clock change is stamped with the
    // one valid at its end.
    read.utcOffsetSeconds = core::localUtcOffsetSeconds(read.arrived);
    if (serialPort_) {
        read.port = serialPort_->name();
        read.stableName = serialPort_->stableName();
    }
    if (platform_.readerMemory) read.readerName = platform_.readerMemory->name();
    read.dateLabel = protocol::dateStamp(read.arrived);
    read.filterLabel = "Filter: " + measurement.value_or("");
    read.referenceLabel = "Reference: " + reference.value_or("");
    // The layout's text was copied at the start, so choosing another while the plate is being read
    // does not change this read.
    read.layout = runLayout_;
}

// No widget, no layout store, no selection and an unknown name all give an empty text.
std::string SerialPortDemoController::chosenLayout() const {
    if (!outlets_.layoutChoice || !platform_.layouts) return "";
    const auto name = outlets_.layoutChoice->selectedTitle();
    if (!name || name->empty()) return "";
    return platform_.layouts->text(*name).value_or("");
}

void SerialPortDemoController::notifyReadOut(core::ReadOut& read) {
    for (const ReadOutObserver& observer : readOutObservers_) observer(read);
    tell([&read](ControllerObserver& o) { o.readOutTaken(read); });
}

void SerialPortDemoController::showReadOut(core::ReadOut read) {
    describeRun(read);
    describeCycle(read);
    // Archived before anybody is told or anything is drawn. The effects of archiving are held back
    // until the read is on the screen.
    const auto archived = archive(read);
    notifyReadOut(read);
    if (outlets_.measurement) {
        // The later reads of a series leave the keyboard where the operator
        // has put it (Stop, the history, a file panel).
        if (series_.active && series_.cycle > 1)
            outlets_.measurement->showWithoutFocus();
        else
            outlets_.measurement->setVisible(true);
    }
    // Between the reads of a series the buttons stay disabled; they come back with the last one.
    setIdle(!seriesContinues());
    // The read is moved away here, so archiving and notifying must come before, and the code below
    // uses shown_.
    shown_ = std::move(read);
    grid_.show(shown_, outlets_);
    if (archived) applyArchiveEffects(*archived);
    if (series_.active) afterSeriesRead();
}

// A failed read is archived with its raw reply and reported like a good one, but it is not shown:
// shown_ and the grid keep the read before it.
void SerialPortDemoController::readOutFailed(const std::string& raw) {
    core::ReadOut read;
    describeRun(read);
    describeCycle(read);
    read.failed = true;
    read.raw = raw;
    const auto archived = archive(read);
    notifyReadOut(read);
    if (archived) applyArchiveEffects(*archived);
}

void SerialPortDemoController::armDeadline() {
    const protocol::WaitingStep step = dispatcher_.waitingStep();
    // While the same answer is still awaited the running deadline goes on; further calls do not
    // prolong it.
    if (step == armedStep_) return;
    armedStep_ = step;
    // Timers are not cancelled; raising the number makes the older ones void. If a timer carries 4
    // and the number is now 5, deadlinePassed ignores it. Reaching None raises it too, so an
    // answer in time disarms its deadline.
    const unsigned generation = ++deadlineGeneration_;
    if (step != protocol::WaitingStep::None) {
        // Both the expected duration and the deadline take the shaking time into account, since
        // the reader answers later when it shakes first.
        const auto expected = protocol::expectedDuration(step, runShaking_.seconds);
        tell([step, expected](ControllerObserver& o) { o.phaseEntered(step, expected); });
    }
    if (step == protocol::WaitingStep::None || !platform_.timers) return;
    platform_.timers->singleShot(protocol::stepDeadline(step, runShaking_.seconds),
                                 [this, step, generation] { deadlinePassed(step, generation); });
}

void SerialPortDemoController::deadlinePassed(protocol::WaitingStep step, unsigned generation) {
    if (generation != deadlineGeneration_) return;
    // The port may have been dropped by endRunWithoutReader while the timer was running.
    if (!serialPort_) return;
    carryOut(dispatcher_.onDeadlinePassed(step), *serialPort_);
}

void SerialPortDemoController::onPortRemoved(serial::Port& port) {
    if (MyVariables::quitFlag()) return;
    // After adoption only the reader's own port ends the run.
    if (MyVariables::foundReader() && &port != serialPort_.get()) return;
    tell([](ControllerObserver& o) { o.faulted(FaultCode::PortLost, {}); });
    endRunWithoutReader(protocol::kNoReaderInformative);
}

void SerialPortDemoController::onPortError(serial::Port& port, const serial::PortError& error) {
    platform_.console->line("SerialPort " + port.name() + " encountered an error: " + error.text());
    // Only failures to open during the search are collected, for the text of the no-reader alert.
    if (error.operation != serial::PortError::Operation::Open || MyVariables::foundReader()) return;
    // probe() can open a port twice, so a busy port may fail twice; only its first error is kept
    // and it is listed once.
    const bool known = std::any_of(openFailures_.begin(), openFailures_.end(),
                                   [&](const OpenFailure& f) { return f.port == port.name(); });
    if (!known) openFailures_.push_back({port.name(), error});
}

// --- port events and notifications ------------------------------------------

void SerialPortDemoController::serialPortsWereConnected(const serial::PortList& ports) {
    platform_.console->line("Ports were connected: " + serial::describePortList(ports));
    postUserNotificationForConnectedPorts(ports);
    probeReturningPorts(ports);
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
        // Removal is scheduled from the delivery callback, because the id it needs is known only
        // then.
        platform_.notifications->deliver(note, [this](std::uint32_t id) { userNotificationCenterDidDeliverNotification(id); });
    }
}

void SerialPortDemoController::userNotificationCenterDidDeliverNotification(std::uint32_t id) {
    platform_.timers->singleShot(kNotificationLifetime, [this, id] { platform_.notifications->remove(id); });
}

// --- core::Host -------------------------------------------------------------------

void SerialPortDemoController::sendString(const std::string& command) {
    // The dispatcher learns of the command before it goes out, so it already knows what is awaited
    // if the answer comes during the sending.
    dispatcher_.commandSent(command);
    serial::sendCommand(serialPort_.get(), command, *platform_.console, *platform_.pause);
    armDeadline();
}

void SerialPortDemoController::runStarted(const core::Shaking& shaking, const core::Repeat& repeat) {
    runShaking_ = shaking;
    runStarted_ = now();
    runStartedSteady_ = steadyNow();
    // Later reads renew only the shaking and the start times. The layout, the identifier and the
    // cycle count remain those of the whole series.
    if (series_.active) return;   // a later read of the series
    runLayout_ = chosenLayout();
    if (repeat.count > 1) {
        // Starts at cycle 1 with an identifier of its own. The generation goes up by one from the
        // last series, which tells the two apart. The values are given by position, so their order
        // must match the struct.
        series_ = Series{true, core::newUuid(), repeat, 1, runStartedSteady_, 0.0, false, false, series_.generation + 1};
        if (outlets_.seriesProgress) {
            // One unit for each read: a series of ten runs from 0 to 10.
            outlets_.seriesProgress->setRange(0, repeat.count);
            outlets_.seriesProgress->setValue(0);
            outlets_.seriesProgress->setVisible(true);
        }
        if (outlets_.StopButton) outlets_.StopButton->setEnabled(true);
    }
}

void SerialPortDemoController::setIdle(bool idle) {
    // StopButton is not in this list, so it stays usable while a series keeps the others disabled.
    for (ui::Button* b : {outlets_.MeasureButton, outlets_.SettingsButton, outlets_.loadButton,
                          outlets_.plateInButton, outlets_.plateOutButton})
        if (b) b->setEnabled(idle);
    for (ui::Button* b : outlets_.filterButtons())
        if (b) b->setEnabled(idle);
    // Only becoming idle is reported to the observers, and only after the buttons are enabled.
    if (idle) tell([](ControllerObserver& o) { o.idle(); });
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
void SerialPortDemoController::doit() {
    // Told once the operator has seen the alert.
    if (const auto fault = actions::doit(*this)) tell([&fault](ControllerObserver& o) { o.faulted(*fault, {}); });
}

void SerialPortDemoController::cancelButton() {
    // cancelSetup may close the setup window, which would call measurementSetupClosed. The flag
    // makes that call do nothing, so the cancelling is not handled twice.
    cancellingSetup_ = true;
    actions::cancelSetup(*this);
    cancellingSetup_ = false;
}

// The window's own close control: as cancel, so the idle buttons come back.
void SerialPortDemoController::measurementSetupClosed() {
    // An enabled Measure button means the controls are already idle, and then the observers are
    // not told again.
    if (cancellingSetup_ || outlets_.MeasureButton->isEnabled()) return;
    setIdle(true);
}

void SerialPortDemoController::calibOnStartSwitch() { actions::calibOnStartSwitch(*this); }
void SerialPortDemoController::movePlateIN() { actions::movePlateIn(*this); }
void SerialPortDemoController::movePlateOUT() { actions::movePlateOut(*this); }

void SerialPortDemoController::loadData() { results::loadData(resultContext()); }
void SerialPortDemoController::saveData() { results::saveData(resultContext()); }
void SerialPortDemoController::copyToClipboard() { results::copyToClipboard(resultContext()); }
void SerialPortDemoController::printMeas() { results::printMeas(resultContext()); }

void SerialPortDemoController::exportData() {
    // The options are copied into the callback, so the export's tables are reduced with the curve
    // model and CV limit set at this moment.
    exports::exportShownRead(shown_, platform_, [options = reductionOptions_](const core::ReadOut& read) {
        return analysis::layoutExtrasWith(read, options);
    });
}

void SerialPortDemoController::exportPdf() {
    // Without a heat map switch the PDF is made as if it were off.
    exports::exportShownPdf(shown_, outlets_.heatMap && outlets_.heatMap->state() == 1, platform_);
}

results::ResultContext SerialPortDemoController::resultContext() {
    // Save proposes the dated name that Export proposes.
    return {grid_, outlets_, platform_, shown_,
            [this](core::ReadOut read, const std::string& name) { showRead(std::move(read), name); },
            exports::suggestedName(shown_, ".txt")};
}

}  // namespace app
