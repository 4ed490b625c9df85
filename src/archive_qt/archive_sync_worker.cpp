#include "archive_qt/archive_sync_worker.h"

#include "storage/outbox_rules.h"

namespace archive_qt {

ArchiveSyncWorker::ArchiveSyncWorker(ArchiveTarget local, storage::ServerAddress server, int connectTimeoutSeconds,
                                     std::shared_ptr<ServerSocket> socket)
    : local_(std::move(local)),
      server_(std::move(server)),
      connectTimeoutSeconds_(connectTimeoutSeconds),
      socket_(std::move(socket)) {}

ArchiveSyncWorker::~ArchiveSyncWorker() = default;

void ArchiveSyncWorker::kick() {
    if (retry_ && retry_->isActive()) return;
    send();
}

void ArchiveSyncWorker::sendNow() {
    if (retry_) retry_->stop();
    send();
}

void ArchiveSyncWorker::shutDown() {
    if (retry_) retry_->stop();
    sender_.reset();
}

void ArchiveSyncWorker::send() {
    if (!retry_) {
        retry_ = new QTimer(this);
        retry_->setSingleShot(true);
        connect(retry_, &QTimer::timeout, this, &ArchiveSyncWorker::send);
    }
    if (!sender_) sender_ = std::make_unique<ArchiveSender>(local_, server_, connectTimeoutSeconds_, socket_);
    const ArchiveSender::Outcome result = sender_->sendPending();
    // A read set aside for its content is no reason to wait before the next.
    if (result.fault && result.fault.kind != storage::FaultKind::Refused) {
        ++failures_;
        retry_->start(storage::retryDelay(failures_));
    } else {
        failures_ = 0;
    }
    emit outcome(result.waiting, static_cast<int>(result.fault.kind), QString::fromStdString(result.fault.detail),
                 result.localFault);
}

}  // namespace archive_qt
