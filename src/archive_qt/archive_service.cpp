/*
 * Joins the local archive file, used on this object's thread, with up to two helper threads: a
 * writer that stores queued reads and a sender that empties the outbox to the chosen server. Reads
 * and edits go into the local file first, and the sender is then kicked through queued calls, so
 * only the destructor ever waits for it, and for a bounded time. What the helpers report comes
 * back on this object's thread and is turned into signals and listener calls. The sender is
 * started only when the local file is open and a server is chosen, so each path that may open the
 * file has to see to it.
 */
#include "archive_qt/archive_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QSysInfo>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "archive_qt/archive_sync_worker.h"
#include "core/uuid.h"
#include "qtcore/modal_gate.h"
#include "storage/archive_location.h"

namespace archive_qt {

// getenv gives null for an unset variable and the result is passed on as it is, so archivePath and
// chooseServer have to take null. `problem` is overwritten on each call, not added to.
ArchiveConfig defaultArchiveConfig(const core::SettingsStore& settings, std::string* problem) {
    ArchiveConfig config;
    config.path = QString::fromStdString(storage::archivePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    const storage::ServerChoice choice = storage::chooseServer(std::getenv(storage::kServerEnvironment), settings);
    config.server = choice.address;
    if (problem) *problem = choice.problem;
    return config;
}

storage::Provenance currentProvenance() {
    storage::Provenance p;
    p.programVersion = QCoreApplication::applicationVersion().toStdString();
    if (p.programVersion.empty()) p.programVersion = PLATEREADER_VERSION;
    // The account the program runs as, not what the environment claims.
    if (const passwd* account = ::getpwuid(::geteuid())) p.login = account->pw_name;
    p.host = QSysInfo::machineHostName().toStdString();
    return p;
}

namespace {
// The service, the writer and the sender each get a target, not a shared connection, because Qt
// allows an SQL connection to be used only on the thread that made it.
ArchiveTarget localTarget(const ArchiveConfig& config) {
    ArchiveTarget target;
    target.dialect = storage::Dialect::Sqlite;
    target.path = config.path;
    target.busyTimeoutMs = config.busyTimeoutMs;
    return target;
}
}  // namespace

// local_ is built from config_, not from the parameter, which has been moved from by then. This
// relies on config_ being declared before local_.
ArchiveService::ArchiveService(ArchiveConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), local_(localTarget(config_), config_.server.has_value()) {
    if (config_.server) local_.setServerKey(storage::serverKey(*config_.server));
    if (config_.writeOnThread)
        writer_ = std::make_unique<ArchiveWriter>(localTarget(config_), [this] {
            // On the writer's thread: the outcome is taken on this object's,
            // like reader data never inside a pause or an alert.
            QMetaObject::invokeMethod(this, [this] {
                // Should the gate hold this back until the service is gone, the QPointer is null
                // and the delivery does nothing.
                qtcore::ModalGate::instance().deliver([self = QPointer<ArchiveService>(this)] {
                    if (self) self->takeWritten();
                });
            }, Qt::QueuedConnection);
        });
}

// Outcomes of reads written during the reset are no longer told to the listener. A caller that
// must know which reads failed calls finishWrites() first.
ArchiveService::~ArchiveService() {
    writer_.reset();   // what is queued is written first
    stopSender(true);
}

storage::Fault ArchiveService::open() {
    storage::Fault fault = local_.open();
    if (!fault) {
        startSender();
        // Reads left in the outbox by an earlier run are shown as waiting from the start.
        tellPending();
    }
    return fault;
}

void ArchiveService::startSender() {
    // A set thread_ means a sender exists, so repeated calls start no second one.
    if (thread_ || !config_.server) return;
    thread_ = new QThread(this);
    thread_->setObjectName(QStringLiteral("archive-sender"));
    socket_ = std::make_shared<ServerSocket>();
    worker_ = new ArchiveSyncWorker(localTarget(config_), *config_.server, config_.connectTimeoutSeconds, socket_);
    worker_->moveToThread(thread_);
    // The worker is freed on its own thread as that ends, not by stopSender(), which may return
    // while a send is still running in it.
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &ArchiveSyncWorker::outcome, this, &ArchiveService::onSenderOutcome, Qt::QueuedConnection);
    connect(worker_, &ArchiveSyncWorker::earlierQueued, this, &ArchiveService::earlierReadsQueued, Qt::QueuedConnection);
    connect(worker_, &ArchiveSyncWorker::earlierProgress, this, &ArchiveService::earlierReadsProgress,
            Qt::QueuedConnection);
    thread_->start();
    // Posted to the worker's queue, where it waits until the thread's event loop runs. It sends
    // what an earlier run left behind.
    QMetaObject::invokeMethod(worker_, &ArchiveSyncWorker::kick, Qt::QueuedConnection);
}

void ArchiveService::stopSender(bool wait) {
    if (!thread_) return;
    // Outcomes the old sender emits from here on reach nobody, so they are not taken for those of
    // a new sender.
    disconnect(worker_, nullptr, this, nullptr);
    QMetaObject::invokeMethod(worker_, &ArchiveSyncWorker::shutDown, Qt::QueuedConnection);
    thread_->quit();
    if (wait) {
        // A send waiting on a server that stopped answering ends at once
        // when its socket is shut; one still connecting ends within its
        // connect timeout, which the program does not wait for.
        if (socket_) socket_->shutDown();
        if (thread_->wait(QDeadlineTimer(config_.quitWaitMs))) {
            delete thread_;
        } else {
            // Destroying a QThread that still runs aborts the program, so it must stop being a
            // child of this object before the children are deleted.
            thread_->setParent(nullptr);   // left to end on its own; the process ends first
        }
    } else {
        // A send under way (a connection attempt, say) ends on its own; the
        // window does not wait for it. Should it and a new sender send the
        // same items, the server keeps each once.
        thread_->setParent(nullptr);
        connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    }
    thread_ = nullptr;
    worker_ = nullptr;
}

// The config and the key change before startSender(), which reads them. After a change from server
// A to B, reads queued for A keep A's key and are neither counted nor sent; choosing A again makes
// them pending again.
void ArchiveService::setServer(const std::optional<storage::ServerAddress>& server) {
    if (server == config_.server) return;
    stopSender(false);
    config_.server = server;
    local_.setQueueForServer(server.has_value());
    // Reads queued for another server wait for that one.
    local_.setServerKey(server ? storage::serverKey(*server) : std::string());
    teller_ = {};
    if (local_.database().isOpen()) startSender();
    tellPending();
}

void ArchiveService::sendNow() {
    if (worker_) QMetaObject::invokeMethod(worker_, &ArchiveSyncWorker::sendNow, Qt::QueuedConnection);
}

// An empty fault means only that the sender was asked. What came of it arrives later through the
// signals.
storage::Fault ArchiveService::sendEarlierReads() {
    if (!config_.server) return {storage::FaultKind::Other, "No archive server is chosen."};
    if (!worker_) return {storage::FaultKind::Other, "The archive is not open."};
    QMetaObject::invokeMethod(worker_, &ArchiveSyncWorker::sendEarlier, Qt::QueuedConnection);
    return {};
}

storage::Result<std::vector<SetAsideItem>> ArchiveService::setAsideItems() { return local_.setAsideItems(); }

storage::Fault ArchiveService::sendAgain(const std::vector<std::int64_t>& seqs) {
    if (storage::Fault fault = local_.sendAgain(seqs); fault) return fault;
    // A refusal told before is told again should the server still refuse.
    teller_ = {};
    tellPending();
    sendNow();
    return {};
}

// When the count cannot be read nothing is told, so the last number shown stays.
void ArchiveService::tellPending() {
    const storage::Result<std::int64_t> waiting = local_.pendingCount();
    if (!waiting.ok()) return;
    emit pendingChanged(waiting.value);
    if (listener_) listener_->pendingChanged(waiting.value);
}

// The count is told even when the send failed. teller_ decides whether a server fault is worth
// telling, and a local fault leaves it untouched: after a server fault, a local fault and then a
// success, serverBack() still depends on the server fault.
void ArchiveService::onSenderOutcome(qint64 waiting, int faultKind, const QString& detail, bool localFault) {
    emit pendingChanged(waiting);
    if (listener_) listener_->pendingChanged(waiting);
    const storage::Fault fault{static_cast<storage::FaultKind>(faultKind), detail.toStdString()};
    // A fault of the local file reaches the operator through store().
    if (fault && !localFault) {
        if (const std::optional<storage::Fault> tell = teller_.failed(fault)) {
            emit serverFault(faultKind, detail);
            if (listener_) listener_->serverFault(*tell);
        }
    } else if (!fault && teller_.succeeded()) {
        emit serverBack();
        if (listener_) listener_->serverBack();
    }
}

storage::Result<std::string> ArchiveService::store(const core::ReadOut& readOut,
                                                   const storage::Provenance& provenance) {
    if (writer_) {
        core::ReadOut queued = readOut;
        // The id is made before queueing so the caller can have it at once. It does not mean the
        // read is in the file yet; a failure comes later through readNotWritten().
        if (queued.id.empty()) queued.id = core::newUuid();
        std::string id = queued.id;
        // The server key is taken now, so a later setServer() does not redirect reads already in
        // the writer's queue.
        writer_->add(std::move(queued), provenance, config_.server.has_value(),
                     config_.server ? storage::serverKey(*config_.server) : std::string());
        return {std::move(id), {}};
    }
    const bool wasOpen = local_.database().isOpen();
    storage::Result<std::string> result = local_.store(readOut, provenance);
    // The store opens a closed file by itself. When this call did so the sender has to start
    // before afterStore(), which kicks it only if it exists.
    if (!wasOpen && local_.database().isOpen()) startSender();
    if (result.ok()) afterStore(result.value);
    return result;
}

void ArchiveService::afterStore(const std::string& id) {
    emit stored(QString::fromStdString(id));
    if (worker_) {
        tellPending();
        QMetaObject::invokeMethod(worker_, &ArchiveSyncWorker::kick, Qt::QueuedConnection);
    }
}

void ArchiveService::takeWritten() {
    if (!writer_) return;
    for (ArchiveWriter::Outcome& outcome : writer_->takeOutcomes()) {
        if (outcome.fault) {
            // The whole read is handed back, since the file does not hold it.
            if (listener_) listener_->readNotWritten(outcome.readOut, outcome.fault);
            continue;
        }
        // The file may have come to be since this connection last failed to open it.
        if (!local_.database().isOpen() && !local_.open()) startSender();
        afterStore(outcome.readOut.id);
        if (listener_) listener_->readWritten(outcome.readOut.id);
    }
}

// Successes taken here emit no stored() and kick no sender; their outbox rows wait for the next
// send.
std::vector<ArchiveWriter::Outcome> ArchiveService::finishWrites() {
    std::vector<ArchiveWriter::Outcome> failed;
    if (!writer_) return failed;
    writer_->finish();
    for (ArchiveWriter::Outcome& outcome : writer_->takeOutcomes())
        if (outcome.fault) failed.push_back(std::move(outcome));
    return failed;
}

storage::Result<storage::HistoryPage> ArchiveService::history(const storage::HistoryFilter& filter,
                                                              std::optional<storage::HistoryKey> after,
                                                              std::int64_t offset, int limit) {
    return local_.history(filter, after, offset, limit);
}

storage::Result<std::int64_t> ArchiveService::count(const storage::HistoryFilter& filter) {
    return local_.count(filter);
}

storage::Result<std::vector<std::string>> ArchiveService::measurementFilters() { return local_.measurementFilters(); }

// A read that store() has only queued cannot be loaded until the writer has written it.
storage::Result<core::ReadOut> ArchiveService::load(const std::string& id) { return local_.load(id); }

storage::Fault ArchiveService::setNote(const std::string& id, const std::string& note,
                                       std::chrono::system_clock::time_point changed) {
    storage::Fault fault = local_.setNote(id, note, changed);
    if (!fault) {
        // Told only after the commit, so whoever reloads the read on this signal finds the new
        // note.
        emit noteChanged(QString::fromStdString(id));
        if (worker_) {
            tellPending();
            QMetaObject::invokeMethod(worker_, &ArchiveSyncWorker::kick, Qt::QueuedConnection);
        }
    }
    return fault;
}

storage::Fault ArchiveService::setLayout(const std::string& id, const std::string& layout) {
    storage::Fault fault = local_.setLayout(id, layout);
    if (!fault && worker_) {
        tellPending();
        QMetaObject::invokeMethod(worker_, &ArchiveSyncWorker::kick, Qt::QueuedConnection);
    }
    return fault;
}

storage::Result<std::int64_t> ArchiveService::pendingCount() { return local_.pendingCount(); }

}  // namespace archive_qt
