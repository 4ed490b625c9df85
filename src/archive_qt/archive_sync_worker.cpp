/*
 * Empties the outbox towards one server through a single sender and reports progress and results
 * by signal. Sending goes through send(), which starts the retry timer after a fault other than a
 * refusal; kick() gives way to a running timer, while sendNow() and sendEarlier() stop it first.
 * earlierTotal_ keeps the size of a batch of earlier reads from sendEarlier() until nothing waits.
 */
#include "archive_qt/archive_sync_worker.h"

#include <algorithm>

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
    // Made on first use, so on the thread that sends: a QTimer must be started and stopped on its
    // own thread.
    if (!retry_) {
        retry_ = new QTimer(this);
        retry_->setSingleShot(true);
        connect(retry_, &QTimer::timeout, this, &ArchiveSyncWorker::send);
    }
    const auto progress = [this](const ArchiveSender::Outcome& sofar) {
        if (earlierTotal_ <= 0) return;
        // Should more reads wait than at the start, say 12 against a total of 10, the progress
        // shows 0 and not -2.
        emit earlierProgress(std::max<qint64>(0, earlierTotal_ - sofar.waiting), earlierTotal_);
        emit outcome(sofar.waiting, 0, QString(), false);
    };
    const ArchiveSender::Outcome result = sender().sendPending(progress);
    // A read set aside for its content is no reason to wait before the next.
    if (result.fault && result.fault.kind != storage::FaultKind::Refused) {
        // Counts failures in a row, from which retryDelay() sets the wait; a success or a refusal
        // puts it back to 0.
        ++failures_;
        retry_->start(storage::retryDelay(failures_));
    } else {
        failures_ = 0;
    }
    emit outcome(result.waiting, static_cast<int>(result.fault.kind), QString::fromStdString(result.fault.detail),
                 result.localFault);
    if (earlierTotal_ > 0 && !result.fault) {
        emit earlierProgress(std::max<qint64>(0, earlierTotal_ - result.waiting), earlierTotal_);
        if (result.waiting == 0) earlierTotal_ = 0;
    }
}

ArchiveSender& ArchiveSyncWorker::sender() {
    if (!sender_) sender_ = std::make_unique<ArchiveSender>(local_, server_, connectTimeoutSeconds_, socket_);
    return *sender_;
}

void ArchiveSyncWorker::sendEarlier() {
    if (retry_) retry_->stop();
    const ArchiveSender::Earlier earlier = sender().queueEarlierReads();
    SqlArchive local(local_, false);
    local.setServerKey(storage::serverKey(server_));
    const qint64 waiting = local.pendingCount().value;
    if (earlier.fault) {
        emit outcome(waiting, static_cast<int>(earlier.fault.kind), QString::fromStdString(earlier.fault.detail),
                     earlier.localFault);
        // -1 tells the receiver that queueing failed, where 0 would mean nothing had to be queued.
        emit earlierQueued(-1, 0);
        return;
    }
    emit earlierQueued(earlier.queued, earlier.present);
    earlierTotal_ = waiting;
    emit earlierProgress(0, earlierTotal_);
    send();
}

}  // namespace archive_qt
