/*
 * Moves waiting changes from the local archive to the server's database. sendPending() takes a
 * batch of entries from the outbox and sendBatch() replays them in one server transaction; the
 * entries are removed locally only after the commit, so a failure between the two leads to a
 * repeat and not to a loss. An entry carries only a kind and an id: the content is read from the
 * local archive at the time of sending.
 */
#include "qt/archive_sender.h"

#include "storage/outbox_rules.h"

namespace ui_qt {

namespace {
ArchiveTarget serverTarget(const storage::ServerAddress& server, int connectTimeoutSeconds) {
    ArchiveTarget target;
    target.dialect = storage::Dialect::Postgres;
    target.server = server;
    target.connectTimeoutSeconds = connectTimeoutSeconds;
    return target;
}
}  // namespace

ArchiveSender::ArchiveSender(ArchiveTarget local, const storage::ServerAddress& server, int connectTimeoutSeconds)
    : local_(std::move(local), false), server_(serverTarget(server, connectTimeoutSeconds)) {}

storage::Fault ArchiveSender::sendBatch(const std::vector<OutboxItem>& items) {
    if (storage::Fault fault = server_.begin(); fault) return fault;
    for (const OutboxItem& item : items) {
        storage::Fault fault;
        if (item.kind == storage::kOutboxRead) {
            storage::Result<StoredRead> read = local_.loadStored(item.itemId);
            // A read that is no longer in the local archive is no fault. It is passed over, and
            // its entry leaves the outbox with the rest of the batch instead of stopping every
            // later call at the same place.
            if (read.fault.kind == storage::FaultKind::NotFound) continue;
            fault = read.ok() ? insertRead(server_, read.value).fault : read.fault;
        } else if (item.kind == storage::kOutboxNote) {
            storage::Result<NoteChange> change = selectNoteChange(local_.database(), item.itemId);
            if (change.fault.kind == storage::FaultKind::NotFound) continue;
            fault = change.ok() ? applyNoteChange(server_, change.value) : change.fault;
        } else if (item.kind == storage::kOutboxLayout) {
            storage::Result<StoredRead> read = local_.loadStored(item.itemId);
            if (read.fault.kind == storage::FaultKind::NotFound) continue;
            fault = read.ok() ? updateLayout(server_, item.itemId, read.value.readOut.layout) : read.fault;
            if (fault.kind == storage::FaultKind::NotFound) fault = {};   // the read is not there: nothing to change
        }
        // The first fault undoes the whole batch on the server: with two items written and the
        // third failing, all three stay in the outbox for a later call.
        if (fault) {
            server_.rollback();
            return fault;
        }
    }
    return server_.commit();
}

ArchiveSender::Outcome ArchiveSender::sendPending() {
    Outcome outcome;
    if (storage::Fault fault = local_.open(); fault) {
        outcome.fault = fault;
        outcome.localFault = true;
        return outcome;
    }
    for (;;) {
        storage::Result<std::vector<OutboxItem>> items = local_.outbox(storage::kSendBatch);
        if (!items.ok()) {
            outcome.fault = items.fault;
            outcome.localFault = true;
            break;
        }
        if (items.value.empty()) break;
        // Reached only when something waits, so a call with an empty outbox does not open the
        // server.
        if (storage::Fault fault = server_.open(); fault) {
            outcome.fault = fault;
            break;
        }
        if (storage::Fault fault = sendBatch(items.value); fault) {
            // A connection that failed mid-write is opened afresh next time.
            server_.close();
            outcome.fault = fault;
            break;
        }
        std::vector<std::int64_t> seqs;
        for (const OutboxItem& item : items.value) seqs.push_back(item.seq);
        // Should this fail, the items are sent again later; the server
        // keeps each once.
        if (storage::Fault fault = local_.removeFromOutbox(seqs); fault) {
            outcome.fault = fault;
            outcome.localFault = true;
            break;
        }
        outcome.sent += static_cast<std::int64_t>(seqs.size());
    }
    // Counted after a fault in the loop too. Only a local archive that cannot be opened returns
    // earlier, with waiting left at 0.
    const storage::Result<std::int64_t> waiting = local_.pendingCount();
    outcome.waiting = waiting.value;
    return outcome;
}

}  // namespace ui_qt
