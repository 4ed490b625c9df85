#pragma once
// The program's archive: the local SQLite file, written on the caller's
// thread or (writeOnThread) on a writer thread of its own, and when a lab's
// server is set, a thread of its own that sends the outbox there, so no
// connection attempt ever holds up the window.
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>
#include <optional>

#include "core/settings_store.h"
#include "archive_qt/archive_sql.h"
#include "archive_qt/archive_writer.h"
#include "archive_qt/server_socket.h"
#include "storage/archive.h"
#include "storage/outbox_rules.h"
#include "storage/server_address.h"

namespace archive_qt {

class ArchiveSyncWorker;

struct ArchiveConfig {
    QString path;                                   // the SQLite file
    std::optional<storage::ServerAddress> server;   // none: local only
    int busyTimeoutMs = 500;
    int connectTimeoutSeconds = 3;
    // At quit, how long a send under way may take to end; a sender still
    // waiting on the network then is left behind, its reads stay queued.
    int quitWaitMs = 2500;
    // store() queues the read for the writer thread and returns at once;
    // the listener is told how it went (never inside a pause or an alert).
    bool writeOnThread = false;
};

// The file under $XDG_DATA_HOME (or ~/.local/share) and the server from
// PLATEREADER_ARCHIVE_SERVER or the settings. `problem` tells why a server
// named in the environment or the settings cannot be used.
ArchiveConfig defaultArchiveConfig(const core::SettingsStore& settings, std::string* problem = nullptr);

// Program version, login name and host name of this process.
storage::Provenance currentProvenance();

class ArchiveService : public QObject, public storage::Archive {
    Q_OBJECT
public:
    explicit ArchiveService(ArchiveConfig config, QObject* parent = nullptr);
    ~ArchiveService() override;

    // Opens the local file; a fault here also comes back from each store()
    // until the file opens.
    storage::Fault open();
    // Told of the pending count and server faults, on this object's thread.
    void setListener(storage::ArchiveListener* listener) { listener_ = listener; }
    // A new server choice (none: local only); reads waiting are kept.
    void setServer(const std::optional<storage::ServerAddress>& server);
    const ArchiveConfig& config() const { return config_; }
    // The local file, for a reader on another thread with its own connection.
    const ArchiveTarget& localFile() const { return local_.database().target(); }

    storage::Result<std::string> store(const core::ReadOut& readOut, const storage::Provenance& provenance) override;
    storage::Result<storage::HistoryPage> history(const storage::HistoryFilter& filter,
                                                  std::optional<storage::HistoryKey> after, std::int64_t offset,
                                                  int limit) override;
    storage::Result<std::int64_t> count(const storage::HistoryFilter& filter) override;
    storage::Result<std::vector<std::string>> measurementFilters() override;
    storage::Result<core::ReadOut> load(const std::string& id) override;
    storage::Fault setNote(const std::string& id, const std::string& note,
                           std::chrono::system_clock::time_point changed) override;
    storage::Fault setLayout(const std::string& id, const std::string& layout) override;
    storage::Result<std::int64_t> pendingCount() override;
    bool storesLater() const override { return writer_ != nullptr; }

    // Waits until every read queued is written; those that could not be.
    std::vector<ArchiveWriter::Outcome> finishWrites();

    // Asks the sender to try now (after a store it does so by itself).
    void sendNow();
    // "Send earlier reads": the reads kept here that the server does not
    // have (asked by their UUIDs on the sending thread) are queued and sent,
    // each once; earlierReadsQueued and earlierReadsProgress tell how it
    // goes. Refused without a server.
    storage::Fault sendEarlierReads();
    // The items the server refused, and sending some of them again.
    storage::Result<std::vector<SetAsideItem>> setAsideItems();
    storage::Fault sendAgain(const std::vector<std::int64_t>& seqs);

signals:
    void pendingChanged(qint64 waiting);
    void serverFault(int kind, const QString& detail);
    void serverBack();
    void stored(const QString& id);        // a read was written here
    void noteChanged(const QString& id);   // a read's note was changed here
    // Earlier reads: how many were queued (-1: the server could not be
    // asked) and how many it had already; then how many of those waiting have gone.
    void earlierReadsQueued(qint64 queued, qint64 present);
    void earlierReadsProgress(qint64 done, qint64 total);

private:
    void startSender();
    void stopSender(bool wait);
    void tellPending();
    void onSenderOutcome(qint64 waiting, int faultKind, const QString& detail, bool localFault);
    void afterStore(const std::string& id);   // the read is in the local file now
    void takeWritten();

    ArchiveConfig config_;
    SqlArchive local_;
    storage::ArchiveListener* listener_ = nullptr;
    QThread* thread_ = nullptr;
    ArchiveSyncWorker* worker_ = nullptr;
    std::shared_ptr<ServerSocket> socket_;   // the sender's connection, shut at quit
    storage::FaultTeller teller_;
    std::unique_ptr<ArchiveWriter> writer_;
};

}  // namespace archive_qt
