#pragma once
// Lives on the archive's sending thread: drains the outbox when asked, and
// after a failure tries again on the retry schedule.
#include <QObject>
#include <QTimer>
#include <memory>

#include "archive_qt/archive_sender.h"

namespace archive_qt {

class ArchiveSyncWorker : public QObject {
    Q_OBJECT
public:
    ArchiveSyncWorker(ArchiveTarget local, storage::ServerAddress server, int connectTimeoutSeconds,
                      std::shared_ptr<ServerSocket> socket);
    ~ArchiveSyncWorker() override;

public slots:
    void kick();       // a read was stored: send unless waiting to retry
    void sendNow();    // send now, even while waiting to retry
    void shutDown();   // closes the connections on this thread
    // "Send earlier reads": queues those the server lacks, then sends.
    void sendEarlier();

signals:
    void outcome(qint64 waiting, int faultKind, const QString& detail, bool localFault);
    // The reads queued by sendEarlier and those the server had already.
    void earlierQueued(qint64 queued, qint64 present);
    // Of the reads waiting when they were queued, how many have gone.
    void earlierProgress(qint64 done, qint64 total);

private:
    void send();
    ArchiveSender& sender();

    ArchiveTarget local_;
    storage::ServerAddress server_;
    int connectTimeoutSeconds_;
    std::shared_ptr<ServerSocket> socket_;
    std::unique_ptr<ArchiveSender> sender_;
    QTimer* retry_ = nullptr;
    int failures_ = 0;
    qint64 earlierTotal_ = 0;   // while earlier reads are sent: the reads waiting then
};

}  // namespace archive_qt
