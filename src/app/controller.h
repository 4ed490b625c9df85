#pragma once
// The one controller: receives every port callback and every action and
// hands each to the subsystem that carries it out.
#include <chrono>
#include <string>
#include <vector>

#include <functional>

#include "analysis/reduction.h"
#include "app/controller_events.h"
#include "core/action_target.h"
#include "core/host.h"
#include "core/outlets.h"
#include "core/platform.h"
#include "core/read_out.h"
#include "link/port.h"
#include "protocol/dispatcher.h"
#include "results/plate_grid.h"
#include "results/result_actions.h"
#include "storage/archive_recorder.h"

namespace app {

class SerialPortDemoController : public serial::PortDelegate,
                                 public serial::PortsObserver,
                                 public core::Host,
                                 public core::ActionTarget,
                                 public storage::ArchiveListener {
public:
    // Probes every serial port (before the event loop runs) and arms the
    // search deadline; the windows are connected afterwards.
    SerialPortDemoController(serial::PortRegistry& registry, const core::Platform& platform);
    ~SerialPortDemoController() override;

    // The windows' controls; the controls that send reader commands stay
    // unusable until the first filter check has ended.
    void connectOutlets(const core::Outlets& outlets);

    serial::PortRegistry& serialPortManager() const { return serialPortManager_; }
    const serial::PortPtr& serialPort() const { return serialPort_; }
    void setSerialPort(serial::PortPtr port);

    void lookForPorts();

    // serial::PortDelegate
    void onPortOpened(serial::Port& port) override;
    void onDataReceived(serial::Port& port, std::string_view bytes) override;
    void onPortRemoved(serial::Port& port) override;
    void onPortError(serial::Port& port, const serial::PortError& error) override;

    // serial::PortsObserver
    void serialPortsWereConnected(const serial::PortList& ports) override;
    void serialPortsWereDisconnected(const serial::PortList& ports) override;

    // core::Host
    void sendString(const std::string& command) override;
    void waitSeconds(int seconds) override;
    void findLCs() override;
    void setIdle(bool idle) override;
    int runAlert(const ui::Alert& alert) override;
    void consoleLine(const std::string& line) override;
    std::chrono::system_clock::time_point now() const override;
    std::chrono::steady_clock::time_point steadyNow() const { return platform_.clock->steadyNow(); }
    // When Start of the latest read was carried out, on the steady clock.
    std::chrono::steady_clock::time_point runStartedSteady() const { return runStartedSteady_; }
    const core::Outlets& outlets() const override { return outlets_; }
    std::vector<ui::Button*>& WLbuttons() override { return WLbuttons_; }
    core::SettingsStore& settings() override;
    void checkForStoredSettings() override;
    void runStarted(const core::Shaking& shaking, const core::Repeat& repeat) override;

    void hasFoundAReaderWithSerialport(serial::Port& port);
    // Flips MeasureButton, SettingsButton and loadButton, each by itself.
    void switchButtonState();

    const results::PlateGrid& grid() const { return grid_; }
    // The read the results window shows (empty texts before the first).
    const core::ReadOut& shownReadOut() const { return shown_; }

    // Called with every read-out that arrived, before the grid shows it
    // (`read.failed` for one that could not be decoded): the archive keeps
    // it, a script takes its values.
    using ReadOutObserver = std::function<void(core::ReadOut& read)>;
    // Every read-out from the reader is archived before the grid shows it.
    void setArchive(storage::ArchiveRecorder* recorder) { archive_ = recorder; }
    // A read from the archive or elsewhere, shown in the results window.
    void showRead(core::ReadOut read, const std::string& title);
    // What the archive asks to tell the operator.
    void applyArchiveEffects(const storage::ArchiveEffects& effects);
    bool workingWithoutReader() const { return withoutReader_; }

    // storage::ArchiveListener
    void pendingChanged(std::int64_t waiting) override;
    void serverFault(const storage::Fault& fault) override;
    void serverBack() override;
    void readWritten(const std::string& id) override;
    void readNotWritten(const core::ReadOut& readOut, const storage::Fault& fault) override;
    void addReadOutObserver(ReadOutObserver observer) { readOutObservers_.push_back(std::move(observer)); }
    // Told of every event as a value; not owned, removed before it goes.
    void addObserver(ControllerObserver* observer) { observers_.push_back(observer); }
    void removeObserver(ControllerObserver* observer);
    // The id of the series under way or of the last one, "" before any.
    const std::string& seriesId() const { return series_.id; }

    // core::ActionTarget
    void Measure() override;
    void settingsButtonClick() override;
    void filterButtonClick(int position) override;
    void loadData() override;
    void stopSeries() override;
    void saveData() override;
    void copyToClipboard() override;
    void printMeas() override;
    void exportData() override;
    // How the shown read's layout is reduced in its exports: as the results window does.
    void setReductionOptions(const analysis::ReductionOptions& options) { reductionOptions_ = options; }
    void exportPdf() override;
    void doit() override;
    void cancelButton() override;
    void measurementSetupClosed() override;
    void calibOnStartSwitch() override;
    void movePlateIN() override;
    void movePlateOUT() override;

    // Desktop notifications for ports that come and go.
    void postUserNotificationForConnectedPorts(const serial::PortList& ports);
    void postUserNotificationForDisconnectedPorts(const serial::PortList& ports);
    void userNotificationCenterDidDeliverNotification(std::uint32_t id);

    static constexpr std::chrono::milliseconds kSearchDeadline{5000};
    static constexpr std::chrono::milliseconds kNotificationLifetime{3000};

private:
    struct OpenFailure {
        std::string port;
        serial::PortError error;
    };

    results::ResultContext resultContext();
    protocol::ReplyInputs replyInputs() const;
    void carryOut(const protocol::Steps& steps, serial::Port& port);
    void showReadOut(core::ReadOut read);
    void readOutFailed(const std::string& raw);
    // Fills in what the run knows about a read-out: settings, times, port.
    void describeRun(core::ReadOut& read) const;
    // The layout file text of the layout chosen in the set-up window.
    std::string chosenLayout() const;
    void notifyReadOut(core::ReadOut& read);
    void armDeadline();
    // Repeated reads.
    struct Series {
        bool active = false;
        std::string id;
        core::Repeat repeat;
        int cycle = 0;   // the read under way or just done, 1 … count
        std::chrono::steady_clock::time_point start{};   // the first read's Start
        double lateSeconds = 0.0;
        bool stopRequested = false;
        bool waiting = false;   // between two reads
        unsigned generation = 0;
    };
    bool seriesContinues() const;
    void describeCycle(core::ReadOut& read) const;
    void afterSeriesRead();
    void startCycle(unsigned generation);
    void showCountdown(unsigned generation);
    void endSeries();
    void showHeldArchiveAlert();
    // The archive's note after a series' status text, when there is one.
    std::string withArchiveNote(const std::string& text) const;
    std::string statusText(const std::string& text) const;
    void deadlinePassed(protocol::WaitingStep step, unsigned generation);
    void searchDeadlinePassed();
    // Every probed port but `keep` is closed and no longer reports here.
    void releasePorts(const serial::Port* keep);
    void endRunWithoutReader(const std::string& informative);
    void continueWithoutReader();
    // Ports plugged in while working without a reader are probed as at the
    // start; one that answers is offered, and adopted when accepted.
    void probeReturningPorts(const serial::PortList& ports);
    // Opens the port and sends it the probe.
    void probe(const serial::PortPtr& port);
    bool offerReturningReader(serial::Port& port);
    std::optional<storage::ArchiveEffects> archive(core::ReadOut& read);
    std::string noReaderInformative() const;
    serial::PortPtr probedPort(const serial::Port& port) const;
    void postUserNotifications(const serial::PortList& ports, bool connected);

    serial::PortRegistry& serialPortManager_;
    core::Platform platform_;
    serial::PortPtr serialPort_;
    serial::PortList probed_;
    std::vector<OpenFailure> openFailures_;
    core::Outlets outlets_;
    std::vector<ui::Button*> WLbuttons_;
    results::PlateGrid grid_;
    bool cancellingSetup_ = false;
    protocol::Dispatcher dispatcher_;
    core::ReadOut shown_;
    std::vector<ReadOutObserver> readOutObservers_;
    std::vector<ControllerObserver*> observers_;
    template <typename Event>
    void tell(const Event& event) {
        for (ControllerObserver* observer : std::vector<ControllerObserver*>(observers_)) event(*observer);
    }
    // The run being measured: its shaking and when Start was pressed.
    core::Shaking runShaking_;
    std::string runLayout_;   // layout file text of the run's layout, "" for none
    analysis::ReductionOptions reductionOptions_;
    std::chrono::system_clock::time_point runStarted_{};   // a label
    std::chrono::steady_clock::time_point runStartedSteady_{};
    protocol::WaitingStep armedStep_{};
    Series series_;
    storage::ArchiveRecorder* archive_ = nullptr;
    std::string archiveNote_;   // shown on the status line while idle and during a series
    // An archive alert that came during a series, shown once it has ended:
    // the series never waits for an operator.
    std::optional<ui::Alert> heldArchiveAlert_;
    bool withoutReader_ = false;
    unsigned deadlineGeneration_ = 0;
};

// "ttyUSB0" or "ttyUSB0 (usb-FTDI_FT232R-if00-port0)"
std::string portLabel(const serial::Port& port);

}  // namespace app
