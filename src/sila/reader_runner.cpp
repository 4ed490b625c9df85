/*
 * Runs the clients' commands on the reader one at a time, playing the operator to the controller.
 * submit queues a job, next starts it when the reader is ready, begin triggers the controller, and
 * the controller's events move stage_ on until endCurrent clears the job and queues the next
 * start. Results go to the job's Execution, the reader's state to the StateBoard. Controller,
 * timers and port registry are built and torn down together, which is how the simulated reader
 * takes the real one's place. The runner takes no lock, so its calls belong on its own thread.
 */
#include "sila/reader_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <cstdlib>
#include <limits>

#include "AbsorbanceReader.pb.h"
#include "app/controller.h"
#include "app/run_variables.h"
#include "core/plate.h"
#include "protocol/commands.h"
#include "protocol/deadlines.h"
#include "protocol/operator_alerts.h"
#include "archive_qt/archive_service.h"
#include "serial_qt/qt_port_registry.h"
#include "qtcore/qt_settings_store.h"
#include "sila/client_identity.h"
#include "sila/feature_ids.h"
#include "sila/sila_errors.h"
#include "storage/archive_recorder.h"

namespace sila {

using namespace std::chrono_literals;
namespace reader = sila2::org::platereader::instruments::absorbancereader::v1;

namespace {

// Before the first step the controller times: "LN", "RI", "OD" and the
// run's first command, each with its pause.
constexpr std::chrono::milliseconds kBeforeFirstStep{2000};
// The recalibration and the six filter queries.
constexpr std::chrono::milliseconds kCalibration{5000};
// Plate in or out: the reader moves within seconds.
constexpr std::chrono::milliseconds kMoveDeadline = protocol::kReaderPlateInitTime + protocol::kDeadlineMargin;

// Maps a controller fault to the error a client sees. Only ReaderFault passes the controller's
// text on; NoFilter is reported as ReaderFault and PortLost as NoReader.
grpc::Status readerError(app::FaultCode code, const std::string& text) {
    using F = app::FaultCode;
    switch (code) {
    case F::MotorPositionLost: return definedError(errorId(kAbsorbanceReader, "MotorPositionLost"), "Motor position lost (er42); the reader recalibrates.");
    case F::ShakingAborted: return definedError(errorId(kAbsorbanceReader, "ShakingAborted"), "Shaking aborted (er75); the reader recalibrates.");
    case F::InitFailed: return definedError(errorId(kAbsorbanceReader, "InitFailed"), "Init failed, transport blocked? (er94); the reader recalibrates.");
    case F::ReaderFault: return definedError(errorId(kAbsorbanceReader, "ReaderFault"), text);
    case F::IncompleteReadOut: return definedError(errorId(kAbsorbanceReader, "IncompleteReadOut"), "The reader's data could not be read; the read is archived as failed.");
    case F::NotAnswering: return definedError(errorId(kAbsorbanceReader, "ReaderNotAnswering"), "The reader stopped answering; nothing more was sent.");
    case F::NoFilter: return definedError(errorId(kAbsorbanceReader, "ReaderFault"), "The reader reported no usable filter.");
    case F::NoReader:
    case F::PortLost: return definedError(errorId(kAbsorbanceReader, "NoReader"), "No reader is connected.");
    }
    return undefinedError("unknown fault");
}

// After these faults the job stays current until filtersKnown comes, so that no other command
// starts during the recalibration.
bool recalibrates(app::FaultCode code) {
    using F = app::FaultCode;
    return code == F::MotorPositionLost || code == F::ShakingAborted || code == F::InitFailed || code == F::ReaderFault;
}

// A cell that holds no number is no number.
double valueOf(const core::WellReading& well) { return well.value.value_or(std::numeric_limits<double>::quiet_NaN()); }

std::string shakingTitle(const std::string& mode) { return mode == "none" ? "---" : mode; }

// Finds the menu title to select for a wavelength, parsing titles just as filtersKnown parses the
// reader's reports, so their exact spelling does not matter. The first match wins; none gives an
// empty title.
std::string filterTitle(int nm, const std::vector<std::string>& titles) {
    for (const std::string& t : titles)
        if (filterNanometres(t) == nm) return t;
    return {};
}

}  // namespace

ReaderRunner::ReaderRunner(StateBoard& board, bool verbose) : board_(board) {
    services_.console.verbose = verbose;
    services_.process.exited = [this](int) { noReader(); };
    watch_.setSingleShot(true);
    connect(&watch_, &QTimer::timeout, this, [this] {
        if (stage_ != Stage::Moving && stage_ != Stage::PlateOut) return;
        failCurrent(readerError(app::FaultCode::NotAnswering, {}));
        // A read waits with its set-up open, so that is cancelled as well; a plain move has none.
        // This must come before endCurrent, which clears stage_.
        if (stage_ == Stage::PlateOut) controller_->cancelButton();
        board_.setState(ReaderState::Fault);
        endCurrent();
    });
}

ReaderRunner::~ReaderRunner() {
    disconnectReader();
    if (simulator_) {
        simulator_->terminate();
        simulator_->waitForFinished(3000);
    }
}

// Answers alerts without an operator: the button that continues without a reader where there is
// one, else the first. Responses count from kFirstButtonResponse, so the third button gives that
// plus 2.
int ServerAlerts::runModal(const ui::Alert& alert) {
    for (size_t i = 0; i < alert.buttons.size(); ++i)
        if (alert.buttons[i] == protocol::kContinueWithoutReader) return ui::kFirstButtonResponse + static_cast<int>(i);
    return ui::kFirstButtonResponse;
}

// The action keeps its own handle on the alive flag, so it can still tell, after these timers are
// retired, that it must not run.
void GuardedTimers::singleShot(std::chrono::milliseconds delay, std::function<void()> action) {
    inner_.singleShot(delay, [alive = alive_, action = std::move(action)] {
        if (*alive) action();
    });
}

// A held result goes out before the wait, so the client does not sit through the pause.
void ResultAtPause::pause(std::chrono::microseconds duration) {
    flush();
    inner_.pause(duration);
}

void ResultAtPause::flush() {
    if (!held_) return;
    // held_ is emptied before the call, so a flush from within deliver finds nothing and the
    // result goes out once.
    const auto deliver = std::move(held_);
    held_ = nullptr;
    deliver();
}

// Order matters: the timers are retired first so that pending actions no longer reach the
// controller, and the controller goes before the registry it was built on. Parts not yet built are
// skipped.
void ReaderRunner::disconnectReader() {
    if (timers_) timers_->retire();
    MyVariables::quitFlag() = true;
    if (registry_) registry_->reportAllRemovedAtExit();
    if (controller_) controller_->removeObserver(this);
    controller_.reset();
    registry_.reset();
}

namespace {
// nullopt stands for an unset variable, which restoreEnvironment must unset again rather than
// leave empty.
std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restoreEnvironment(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

// Beside this program, installed; or in the build tree's sim/ folder.
QString simulatorProgram() {
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {here + "/plate-reader-sim", here + "/sim/plate-reader-sim"})
        if (QFileInfo(candidate).isExecutable()) return candidate;
    return {};
}
}  // namespace

bool ReaderRunner::useSimulator(bool on, std::string& error) {
    // Idle also means that the search has ended, either with the filters known or without a
    // reader; a switch during the search is refused.
    if (current_ || !queue_.empty() || quit_ || (!ready_ && !withoutReader_)) {
        error = "A command runs or waits; the reader must be idle.";
        return false;
    }
    if (on == static_cast<bool>(simulator_)) return true;
    if (on) {
        const QString program = simulatorProgram();
        if (program.isEmpty()) {
            error = "The simulated reader (plate-reader-sim) is not installed beside the server.";
            return false;
        }
        // The simulator is started and checked before the present reader is let go, so a failed
        // start leaves that connection as it was.
        auto dir = std::make_unique<QTemporaryDir>();
        auto process = std::make_unique<QProcess>();
        process->setProgram(program);
        process->setArguments({"--log", dir->filePath("reader.log")});
        process->start();
        // Its first line is the pseudo-terminal's path.
        QByteArray first;
        while (!first.contains('\n') && process->waitForReadyRead(10000)) first += process->readAllStandardOutput();
        const QString link = QString::fromLocal8Bit(first.left(first.indexOf('\n'))).trimmed();
        if (link.isEmpty() || !QFileInfo::exists(link)) {
            process->kill();
            process->waitForFinished(3000);
            error = "The simulated reader did not start.";
            return false;
        }
        disconnectReader();
        // Kept for switching back. Both variables are changed before connectReader builds the new
        // registry.
        realPorts_ = environmentValue(serial_qt::kPortsVariable);
        realNoSystemPorts_ = environmentValue(serial_qt::kNoSystemPortsVariable);
        ::setenv(serial_qt::kPortsVariable, link.toLocal8Bit().constData(), 1);
        ::setenv(serial_qt::kNoSystemPortsVariable, "1", 1);
        simulator_ = std::move(process);
        simulatorDir_ = std::move(dir);
    } else {
        disconnectReader();
        simulator_->terminate();
        simulator_->waitForFinished(3000);
        simulator_.reset();
        simulatorDir_.reset();
        restoreEnvironment(serial_qt::kPortsVariable, realPorts_);
        restoreEnvironment(serial_qt::kNoSystemPortsVariable, realNoSystemPorts_);
    }
    MyVariables::reset();
    board_.setSimulation(on);
    connectReader();
    return true;
}

// Each part needs earlier ones: the archive its settings, the recorder the archive and provenance,
// and the controller in connectReader the recorder.
void ReaderRunner::start() {
    settings_ = std::make_unique<qtcore::QtSettingsStore>();
    archive_ = std::make_unique<archive_qt::ArchiveService>(archive_qt::defaultArchiveConfig(*settings_));
    archive_->open();
    provenance_ = archive_qt::currentProvenance();
    recorder_ = std::make_unique<storage::ArchiveRecorder>(*archive_, provenance_);
    connectReader();
}

// Leaves the runner not ready: jobs submitted now wait in the queue until filtersKnown or noReader
// settles the search.
void ReaderRunner::connectReader() {
    board_.setState(ReaderState::Busy);
    ready_ = false;
    withoutReader_ = false;
    registry_ = std::make_unique<serial_qt::QtPortRegistry>();
    // As in the window: probing happens in the construction, the controls
    // are connected before the event loop delivers the first reply.
    timers_ = std::make_unique<GuardedTimers>(services_.timers);
    // The controller is given plain pointers to the timers, pause and alerts, so these must
    // outlive it.
    core::Platform platform = services_.platform();
    platform.timers = timers_.get();
    platform.pause = &pause_;
    platform.alerts = &alerts_;
    controller_ = std::make_unique<app::SerialPortDemoController>(*registry_, platform);
    controller_->addObserver(this);
    controller_->setArchive(recorder_.get());
    core::Outlets outlets = windows_.outlets();
    outlets.repeatCount = &repeatCount_;
    outlets.repeatInterval = &repeatInterval_;
    outlets.shakeEveryRead = &shakeEveryRead_;
    outlets.StopButton = &stopButton_;
    outlets.seriesProgress = &seriesProgress_;
    controller_->connectOutlets(outlets);
}

void ReaderRunner::later(std::function<void()> step) {
    // After the controller's step under way, with its commands and pauses.
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void ReaderRunner::submit(Job job) {
    if (quit_) {
        job.execution->fail(undefinedError("The server is stopping."));
        return;
    }
    queue_.push_back(std::move(job));
    next();
}

// Starts at most one job. Without a reader the whole queue fails; while the reader is only not
// ready yet, the queue stays and filtersKnown leads back here.
void ReaderRunner::next() {
    if (current_ || queue_.empty()) return;
    if (withoutReader_) {
        while (!queue_.empty()) {
            queue_.front().execution->fail(readerError(app::FaultCode::NoReader, {}));
            queue_.pop_front();
        }
        return;
    }
    if (!ready_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    begin(std::move(job));
}

// Clears what the last job left and sets stage_ before calling the controller, so that an event
// raised during the call already finds its stage.
void ReaderRunner::begin(Job job) {
    current_ = std::move(job);
    error_.reset();
    read_.reset();
    readIds_.clear();
    seriesId_.clear();
    board_.setState(ReaderState::Busy);
    Execution& execution = *current_->execution;
    switch (current_->kind) {
    case Kind::ReadPlate:
    case Kind::ReadSeries: {
        const ReadRequest& r = current_->request;
        const int reads = current_->kind == Kind::ReadSeries ? r.count : 1;
        const auto one = kBeforeFirstStep + protocol::expectedDuration(app::RunPhase::Shaking, r.shakingSeconds) +
                         remainingAfter(app::RunPhase::Shaking);
        const auto interval = std::chrono::milliseconds(1000LL * r.intervalSeconds);
        // Reads after the first start an interval apart, or back to back if a read takes longer.
        // With 20 s for one read and an interval of 60 s, three reads take 20 + 2 * 60 = 140 s.
        execution.start(one + (reads - 1) * std::max(one, interval));
        // Made from the server's own provenance_ each time, so nothing of the previous client
        // stays.
        recorder_->setProvenance(clientProvenance(provenance_, current_->client));
        stage_ = Stage::PlateOut;
        armWatch(kMoveDeadline);
        controller_->Measure();
        break;
    }
    case Kind::Calibrate:
        execution.start(kCalibration);
        stage_ = Stage::Calibrating;
        ready_ = false;
        board_.setState(ReaderState::Recalibrating);
        // The recalibration the window sends at start when asked to; its
        // answer leads to a fresh filter check.
        controller_->sendString(protocol::command::kRecalibrate);
        break;
    case Kind::PlateIn:
    case Kind::PlateOut:
        execution.start(1500ms);
        stage_ = Stage::Moving;
        armWatch(kMoveDeadline);
        if (current_->kind == Kind::PlateIn)
            controller_->movePlateIN();
        else
            controller_->movePlateOUT();
        break;
    }
}

void ReaderRunner::armWatch(std::chrono::milliseconds within) { watch_.start(within); }

// Sums the expected times of the phases after the given one: after Measuring only ReadOut counts,
// after ReadOut the sum is 0.
std::chrono::milliseconds ReaderRunner::remainingAfter(app::RunPhase phase) const {
    using P = app::RunPhase;
    std::chrono::milliseconds sum{0};
    bool after = false;
    for (P p : {P::Shaking, P::PlateInit, P::Measuring, P::ReadOut}) {
        if (after) sum += protocol::expectedDuration(p, 0);
        if (p == phase) after = true;
    }
    return sum;
}

// Second half of a read, once the plate is out: fills in the controller's set-up as an operator
// would and starts the run. The stage test drops a queued call whose job has failed meanwhile.
void ReaderRunner::continueRead() {
    if (!current_ || stage_ != Stage::PlateOut) return;
    watch_.stop();
    if (current_->execution->cancelRequested) {
        // Before the measurement: the set-up is cancelled, nothing more is sent.
        controller_->cancelButton();
        failCurrent(undefinedError("Cancelled before the measurement started."));
        endCurrent();
        return;
    }
    const ReadRequest& r = current_->request;
    const auto titles = windows_.waveLength.itemTitles();
    windows_.waveLength.selectTitle(filterTitle(r.measurementFilter, titles));
    // 0 for no reference has a title of its own and must not go through filterTitle, where it
    // would match any title that parses to no filter.
    windows_.reference.selectTitle(r.referenceFilter == 0 ? "---" : filterTitle(r.referenceFilter, titles));
    windows_.shakingMode.selectTitle(shakingTitle(r.shakingMode));
    windows_.shakingTime.setText(std::to_string(r.shakingSeconds));
    const bool series = current_->kind == Kind::ReadSeries;
    // A single read sets 1 and 0 itself, or the fields would keep the last series' values.
    repeatCount_.setText(std::to_string(series ? r.count : 1));
    repeatInterval_.setText(std::to_string(series ? r.intervalSeconds : 0));
    shakeEveryRead_.setState(0);
    stage_ = Stage::Reading;
    controller_->doit();
}

void ReaderRunner::succeedCurrent(std::string responses) {
    if (current_) current_->execution->succeed(std::move(responses));
}

void ReaderRunner::failCurrent(const grpc::Status& error) {
    if (current_) current_->execution->fail(error);
}

// Frees the reader for the next job. A held result goes out first. If a quit was asked for, the
// queue then fails and the quit runs; otherwise next is queued behind the controller's step under
// way.
void ReaderRunner::endCurrent() {
    pause_.flush();
    watch_.stop();
    current_.reset();
    stage_ = Stage::None;
    if (ready_ && !withoutReader_) board_.setState(ReaderState::Idle);
    if (quit_) {
        while (!queue_.empty()) {
            queue_.front().execution->fail(undefinedError("The server is stopping."));
            queue_.pop_front();
        }
        const auto quit = std::move(quit_);
        quit();
        return;
    }
    later([this] { next(); });
}

// Returns false for an unknown uuid and for a job that can't be cancelled now: a single read once
// measuring, a plate move or a calibration. While the plate moves out for a read, only a mark is
// left, which continueRead acts on.
bool ReaderRunner::cancel(const std::string& uuid) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->execution->uuid() != uuid) continue;
        it->execution->fail(undefinedError("Cancelled before it started."));
        queue_.erase(it);
        return true;
    }
    if (!current_ || current_->execution->uuid() != uuid) return false;
    if (current_->kind == Kind::ReadSeries && stage_ == Stage::Reading) {
        // As Stop: the series ends after the read under way.
        current_->execution->cancelRequested = true;
        controller_->stopSeries();
        return true;
    }
    if (stage_ != Stage::PlateOut) return false;
    current_->execution->cancelRequested = true;
    return true;
}

// The queue goes first, so that no waiting job can follow the cancelled one.
void ReaderRunner::cancelAll() {
    while (!queue_.empty()) {
        queue_.front().execution->fail(undefinedError("Cancelled before it started."));
        queue_.pop_front();
    }
    if (current_) cancel(current_->execution->uuid());
}

// With no job under way, endCurrent fails the queue and runs quit at once. Otherwise quit_ waits
// until the current job has ended, and submit refuses new ones meanwhile.
void ReaderRunner::requestQuit(std::function<void()> quit) {
    quit_ = std::move(quit);
    if (!current_) {
        endCurrent();
        return;
    }
    // A series ends after the read under way, as with Stop.
    if (current_->kind == Kind::ReadSeries && stage_ == Stage::Reading) controller_->stopSeries();
}

// Reached from controller faults and from the process's exit hook. Only the current job fails
// here; setting withoutReader_ makes next fail the waiting ones.
void ReaderRunner::noReader() {
    withoutReader_ = true;
    ready_ = false;
    board_.setState(ReaderState::NoReader);
    if (current_) {
        failCurrent(readerError(app::FaultCode::NoReader, {}));
        endCurrent();
    } else {
        later([this] { next(); });
    }
}

// --- the controller's events ------------------------------------------------

void ReaderRunner::readerFound(const std::string&, const std::string&) {
    // Also a reader that turns up after none was found, or after its port
    // went away: it is ready once its filters are known.
    withoutReader_ = false;
    ready_ = false;
    board_.setState(ReaderState::Busy);
}

// The sign that the reader can be used: at start, after a calibration and after a fault. A
// calibration succeeds here, while a Recovering job has had its error already and only ends.
void ReaderRunner::filtersKnown(const std::array<std::string, 6>& wavelengths) {
    std::array<int, 6> filters{};
    for (size_t i = 0; i < wavelengths.size(); ++i) filters[i] = filterNanometres(wavelengths[i]);
    board_.setFilters(filters);
    ready_ = true;
    if (stage_ == Stage::Calibrating) {
        succeedCurrent(reader::Calibrate_Responses().SerializeAsString());
        endCurrent();
        return;
    }
    if (stage_ == Stage::Recovering) {
        endCurrent();
        return;
    }
    if (!current_) {
        board_.setState(ReaderState::Idle);
        later([this] { next(); });
    }
}

void ReaderRunner::phaseEntered(app::RunPhase phase, std::chrono::milliseconds expected) {
    if (!current_ || stage_ != Stage::Reading) return;
    auto remaining = expected + remainingAfter(phase);
    if (current_->kind == Kind::ReadSeries) {
        const ReadRequest& r = current_->request;
        // The read under way is not counted: of 5 reads with 2 taken, 5 - 2 - 1 = 2 are left.
        const int left = r.count - static_cast<int>(readIds_.size()) - 1;
        const auto one = kBeforeFirstStep + remainingAfter(app::RunPhase::Shaking);
        remaining += left * std::max(one, std::chrono::milliseconds(1000LL * r.intervalSeconds));
    }
    current_->execution->expectRemaining(remaining);
}

void ReaderRunner::plateMoved(bool out) {
    if (!current_) return;
    if (stage_ == Stage::PlateOut && out) {
        // The set-up is filled in once the controller's step (with "OD") is done.
        later([this] { continueRead(); });
        return;
    }
    // A move in the other direction is not this job's answer: PlateIn waits for out == false.
    if (stage_ != Stage::Moving || out != (current_->kind == Kind::PlateOut)) return;
    watch_.stop();
    later([this, out] {
        if (!current_ || stage_ != Stage::Moving) return;
        succeedCurrent(out ? reader::MovePlateOut_Responses().SerializeAsString()
                           : reader::MovePlateIn_Responses().SerializeAsString());
        endCurrent();
    });
}

void ReaderRunner::readOutTaken(const core::ReadOut& read) {
    if (!current_ || stage_ != Stage::Reading || read.failed) return;
    // Tells idle that a single read brought values; without it and without an error the job fails
    // there.
    read_ = read;
    if (current_->kind != Kind::ReadSeries) {
        // The values are final and archived: the client has them while the
        // dialogue's last command goes out. The next command waits for it.
        reader::ReadPlate_Responses responses;
        // Names and values are filled row by row in the same order, so entry i of one belongs to
        // entry i of the other.
        for (int row = 0; row < core::kRows; ++row)
            for (int column = 0; column < core::kColumns; ++column) {
                responses.add_wells()->set_value(core::wellName(row, column));
                responses.add_values()->set_value(valueOf(read.well(row, column)));
            }
        responses.mutable_readid()->set_value(read.id);
        // Goes out at the controller's next pause or at the job's end, whichever is first; the
        // lambda holds the execution itself and does not depend on current_.
        pause_.hold([execution = current_->execution, bytes = responses.SerializeAsString()] {
            execution->succeed(bytes);
        });
        return;
    }
    readIds_.push_back(read.id);
    seriesId_ = read.seriesId;
    reader::ReadSeries_IntermediateResponses piece;
    piece.mutable_cycle()->set_value(read.cycle);
    piece.mutable_elapsedseconds()->set_value(read.elapsedSeconds);
    for (const core::WellReading& well : read.wells) piece.add_values()->set_value(valueOf(well));
    piece.mutable_readid()->set_value(read.id);
    current_->execution->addIntermediate(piece.SerializeAsString());
}

// A fault during a read ends the job in one of three ways: at once when there is no reader, after
// filtersKnown when the reader recalibrates, or through idle, which takes error_ as the sign that
// a series is over too.
void ReaderRunner::faulted(app::FaultCode code, const std::string& text) {
    if (code == app::FaultCode::NoReader || code == app::FaultCode::PortLost) {
        noReader();
        return;
    }
    if (recalibrates(code)) {
        ready_ = false;
        board_.setState(ReaderState::Recalibrating);
    } else {
        board_.setState(ReaderState::Fault);
    }
    if (!current_) return;
    failCurrent(readerError(code, text));
    if (recalibrates(code)) {
        // The set-up window, if open, is closed; the job ends once the
        // reader has recalibrated and its filters are known again.
        if (stage_ == Stage::PlateOut) later([this] { controller_->cancelButton(); });
        watch_.stop();
        // Set after the test above, which needs the stage the fault found.
        stage_ = Stage::Recovering;
        return;
    }
    error_ = readerError(code, text);
}

// Ends a single read, and a series that met an error; a read that brought neither values nor an
// error fails here.
void ReaderRunner::idle() {
    if (!current_ || stage_ != Stage::Reading) return;
    if (current_->kind == Kind::ReadSeries && !error_) return;   // ends with the series
    // Once the controller's step (with its last command) is done.
    later([this] {
        if (!current_ || stage_ != Stage::Reading) return;
        pause_.flush();
        if (!error_ && !read_) failCurrent(undefinedError("The read ended without values."));
        endCurrent();
    });
}

void ReaderRunner::seriesEnded() {
    if (!current_ || stage_ != Stage::Reading || current_->kind != Kind::ReadSeries) return;
    // After an error the client was answered in faulted, so the job only has to end.
    if (!error_) {
        reader::ReadSeries_Responses responses;
        responses.mutable_seriesid()->set_value(seriesId_);
        for (const std::string& id : readIds_) responses.add_readids()->set_value(id);
        pause_.hold([execution = current_->execution, bytes = responses.SerializeAsString()] {
            execution->succeed(bytes);
        });
    }
    later([this] {
        // idle may have queued the same end; the stage test lets only the first of them count.
        if (current_ && stage_ == Stage::Reading) endCurrent();
    });
}

}  // namespace sila
