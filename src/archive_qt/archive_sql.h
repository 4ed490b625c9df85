#pragma once
// The archive on one database connection: the local SQLite file as the
// program uses it (and, for tests and tools, a server directly).
#include <cstdint>
#include <string>
#include <vector>

#include "archive_qt/archive_database.h"
#include "archive_qt/archive_records.h"
#include "storage/archive.h"

namespace archive_qt {

struct OutboxItem {
    std::int64_t seq = 0;
    std::string kind;     // storage::kOutboxRead or kOutboxNote
    std::string itemId;   // the read's or the note change's UUID
};

class SqlArchive : public storage::Archive {
public:
    // `queueForServer`: each read and note change also goes in the outbox.
    SqlArchive(ArchiveTarget target, bool queueForServer);

    // Opens (again) when not open; the fault of the last try.
    storage::Fault open();
    ArchiveDatabase& database() { return db_; }
    const ArchiveDatabase& database() const { return db_; }
    void setQueueForServer(bool queue) { queueForServer_ = queue; }
    // The server items are queued for, and the only one whose items the
    // outbox and the pending count show (with those queued for none); ""
    // for any.
    void setServerKey(std::string key) { serverKey_ = std::move(key); }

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

    // The whole stored read with its provenance and note.
    storage::Result<StoredRead> loadStored(const std::string& id);

    // Puts every read kept here, and every change of its note, in the
    // outbox (those waiting already stay as they are), oldest first: reads
    // archived before the server was chosen. The server keeps each once, by
    // its UUID. Gives the number of reads now waiting.
    storage::Result<std::int64_t> queueEveryRead(std::int64_t nowMs);

    // The sender's side of the outbox, oldest first.
    storage::Result<std::vector<OutboxItem>> outbox(int limit);
    storage::Fault removeFromOutbox(const std::vector<std::int64_t>& seqs);
    // An item the server refused for its content: kept, never sent again.
    storage::Fault setAside(std::int64_t seq, const std::string& reason);

private:
    storage::Fault ensureOpen();

    QVariant serverValue() const;

    ArchiveDatabase db_;
    bool queueForServer_;
    std::string serverKey_;
};

}  // namespace archive_qt
