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

// An item the server refused, set aside here with its reason.
struct SetAsideItem {
    std::int64_t seq = 0;
    std::string kind;     // storage::kOutboxRead, kOutboxNote or kOutboxLayout
    std::string readId;   // the read it belongs to
    std::string reason;   // the server's words
    std::int64_t refusedMs = 0;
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

    // The first page and the count of all rows passing `filter` in one
    // pass over the reads: for a text search, which no index serves, it
    // costs one scan instead of two (and the top rows are sorted out of
    // the matches rather than walked to through the history's index).
    storage::Result<std::pair<std::int64_t, storage::HistoryPage>> countedHistory(const storage::HistoryFilter& filter,
                                                                                  int limit);
    // The values the history's choices offer (filters, PCs, users, readers, adapters).
    storage::Result<storage::HistoryChoices> historyChoices();
    // The rows passing `filter` of the reads with something still in the
    // outbox for this server, newest first (at most `limit`), marked waiting.
    storage::Result<storage::HistoryPage> waitingHistory(const storage::HistoryFilter& filter, int limit);
    // Which of `ids` the table ("reads" or "note_changes") holds.
    storage::Result<std::vector<std::string>> presentIds(const std::vector<std::string>& ids, const char* table);

    // The whole stored read with its provenance and note.
    storage::Result<StoredRead> loadStored(const std::string& id);

    // Every read's id (table "reads") or note change's id ("note_changes")
    // kept here, oldest first, `limit` from `offset` on.
    storage::Result<std::vector<std::string>> idsKept(const char* table, std::int64_t offset, int limit);
    // Puts the items in the outbox for this server (those waiting already
    // stay as they are), in one transaction.
    storage::Fault queue(const char* kind, const std::vector<std::string>& ids);

    // The sender's side of the outbox, oldest first.
    storage::Result<std::vector<OutboxItem>> outbox(int limit);
    storage::Fault removeFromOutbox(const std::vector<std::int64_t>& seqs);
    // An item the server refused for its content: kept, never sent again.
    storage::Fault setAside(std::int64_t seq, const std::string& reason);
    // What was set aside (for this server, or for any), oldest first.
    storage::Result<std::vector<SetAsideItem>> setAsideItems();
    // Those items wait to be sent again, at the end of the outbox's order
    // they had.
    storage::Fault sendAgain(const std::vector<std::int64_t>& seqs);

private:
    storage::Fault ensureOpen();
    // Runs `sql` for each outbox item, by its seq, in one transaction.
    storage::Fault forEachItem(const std::vector<std::int64_t>& seqs, const QString& sql);

    QVariant serverValue() const;

    ArchiveDatabase db_;
    bool queueForServer_;
    std::string serverKey_;
};

}  // namespace archive_qt
