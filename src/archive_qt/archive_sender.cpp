/*
 * Carries what the local archive has queued in its outbox to the lab's server. sendPending() takes
 * a batch, writes it to the server in one transaction and removes it from the outbox only after
 * the commit, so a break in between leads to sending twice and not to a loss. A batch the server
 * refuses is repeated item by item, so that one bad item does not hold up the others.
 * queueEarlierReads() fills the outbox with reads and notes that the server lacks. Server faults
 * close the connection, and the next call opens it again.
 */
#include "archive_qt/archive_sender.h"

#include <algorithm>

#include "storage/outbox_rules.h"

namespace archive_qt {

namespace {
// Ids asked of the server in one question.
constexpr int kEarlierBatch = 500;

ArchiveTarget serverTarget(const storage::ServerAddress& server, int connectTimeoutSeconds) {
    ArchiveTarget target;
    target.dialect = storage::Dialect::Postgres;
    target.server = server;
    target.connectTimeoutSeconds = connectTimeoutSeconds;
    return target;
}
}  // namespace

ArchiveSender::ArchiveSender(ArchiveTarget local, const storage::ServerAddress& server, int connectTimeoutSeconds,
                             std::shared_ptr<ServerSocket> socket)
    : local_(std::move(local), false),
      server_(serverTarget(server, connectTimeoutSeconds)),
      socket_(socket ? std::move(socket) : std::make_shared<ServerSocket>()) {
    // The hook keeps its own share of the socket object, which therefore lives as long as the
    // hook. Nothing connects yet.
    server_.onConnected([s = socket_](int descriptor) { s->set(descriptor); });
    // Only what was queued for this server (or for none) goes there.
    local_.setServerKey(storage::serverKey(server));
}

ArchiveSender::~ArchiveSender() { closeServer(); }

void ArchiveSender::closeServer() {
    // The descriptor is withdrawn before the connection closes, because the system may then give
    // the same number to another file or socket.
    socket_->clear();
    server_.close();
}

storage::Fault ArchiveSender::sendBatch(const std::vector<OutboxItem>& items) {
    if (storage::Fault fault = server_.begin(); fault) return fault;
    for (const OutboxItem& item : items) {
        storage::Fault fault;
        if (item.kind == storage::kOutboxRead) {
            storage::Result<StoredRead> read = local_.loadStored(item.itemId);
            // The item is gone locally, so there is nothing to send. It counts as done, and the
            // caller takes it off the outbox with the others.
            if (read.fault.kind == storage::FaultKind::NotFound) continue;
            fault = read.ok() ? insertRead(server_, read.value).fault : read.fault;
        } else if (item.kind == storage::kOutboxNote) {
            storage::Result<NoteChange> change = selectNoteChange(local_.database(), item.itemId);
            if (change.fault.kind == storage::FaultKind::NotFound) continue;
            // NotFound is turned into Refused below, so that the note is set aside by
            // sendOneByOne() and does not stop the sending.
            fault = change.ok() ? applyNoteChange(server_, change.value) : change.fault;
            // A note of a read the server does not have (one it refused).
            if (fault.kind == storage::FaultKind::NotFound)
                fault = {storage::FaultKind::Refused, "The server does not have the read of this note."};
        } else if (item.kind == storage::kOutboxLayout) {
            // Sends the layout as it is now, not as it was when queued, so several queued changes
            // of one read all bring the latest.
            storage::Result<StoredRead> read = local_.loadStored(item.itemId);
            if (read.fault.kind == storage::FaultKind::NotFound) continue;
            fault = read.ok() ? updateLayout(server_, item.itemId, read.value.readOut.layout) : read.fault;
            if (fault.kind == storage::FaultKind::NotFound) fault = {};   // the read is not there: nothing to change
        }
        if (fault) {
            // Undoes the whole batch, including items that went through; the caller must not
            // remove any of them from the outbox.
            server_.rollback();
            return fault;
        }
    }
    return server_.commit();
}

ArchiveSender::Earlier ArchiveSender::queueEarlierReads() {
    Earlier earlier;
    if (storage::Fault fault = local_.open(); fault) {
        earlier.fault = fault;
        earlier.localFault = true;
        return earlier;
    }
    if (storage::Fault fault = server_.open(); fault) {
        closeServer();
        earlier.fault = fault;
        return earlier;
    }
    for (const auto& [table, kind] : {std::pair{"reads", storage::kOutboxRead}, std::pair{"note_changes", storage::kOutboxNote}}) {
        // With 1200 ids the pages start at 0, 500 and 1000; the third holds 200, fewer than a full
        // page, and ends the loop. With exactly 1000 the third page is empty and ends it.
        for (std::int64_t offset = 0;; offset += kEarlierBatch) {
            storage::Result<std::vector<std::string>> ids = local_.idsKept(table, offset, kEarlierBatch);
            if (!ids.ok()) {
                earlier.fault = ids.fault;
                earlier.localFault = true;
                return earlier;
            }
            if (ids.value.empty()) break;
            storage::Result<std::vector<std::string>> there = idsPresent(server_, ids.value, table);
            if (!there.ok()) {
                closeServer();
                earlier.fault = there.fault;
                return earlier;
            }
            std::vector<std::string> missing;
            for (const std::string& id : ids.value)
                if (std::find(there.value.begin(), there.value.end(), id) == there.value.end()) missing.push_back(id);
            if (storage::Fault fault = local_.queue(kind, missing); fault) {
                earlier.fault = fault;
                earlier.localFault = true;
                return earlier;
            }
            // Missing note changes are queued as well, but the counts cover reads only.
            if (std::string(table) == "reads") {
                earlier.queued += static_cast<std::int64_t>(missing.size());
                earlier.present += static_cast<std::int64_t>(there.value.size());
            }
            if (static_cast<int>(ids.value.size()) < kEarlierBatch) break;
        }
    }
    return earlier;
}

ArchiveSender::Outcome ArchiveSender::sendPending(const std::function<void(const Outcome&)>& afterBatch) {
    Outcome outcome;
    if (storage::Fault fault = local_.open(); fault) {
        outcome.fault = fault;
        outcome.localFault = true;
        return outcome;
    }
    // Each pass must shrink the outbox, by removing items or setting them aside, or the same batch
    // would come back for ever.
    for (;;) {
        storage::Result<std::vector<OutboxItem>> items = local_.outbox(storage::kSendBatch);
        if (!items.ok()) {
            outcome.fault = items.fault;
            outcome.localFault = true;
            break;
        }
        if (items.value.empty()) break;
        // Opened only once there is something to send, so an empty outbox does not contact the
        // server. On later passes an open connection returns at once.
        if (storage::Fault fault = server_.open(); fault) {
            closeServer();
            outcome.fault = fault;
            break;
        }
        if (storage::Fault fault = sendBatch(items.value); fault.kind == storage::FaultKind::Refused) {
            if (storage::Fault rest = sendOneByOne(items.value, outcome); rest) {
                closeServer();
                outcome.fault = rest;
                break;
            }
            continue;
        } else if (fault) {
            // A connection that failed mid-write is opened afresh next time.
            closeServer();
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
        if (afterBatch) {
            outcome.waiting = local_.pendingCount().value;
            afterBatch(outcome);
        }
    }
    const storage::Result<std::int64_t> waiting = local_.pendingCount();
    outcome.waiting = waiting.value;
    return outcome;
}

// Gives each item its own transaction. Of three items with the second refused, two are sent, one
// is set aside and outcome.fault holds the refusal, yet the result is no fault and sendPending()
// goes on. Another kind of fault stops here; items already sent stay off the outbox.
storage::Fault ArchiveSender::sendOneByOne(const std::vector<OutboxItem>& items, Outcome& outcome) {
    for (const OutboxItem& item : items) {
        const storage::Fault fault = sendBatch({item});
        if (fault.kind == storage::FaultKind::Refused) {
            // sendPending() relies on outbox() not returning an item once it is set aside.
            if (storage::Fault local = local_.setAside(item.seq, fault.detail); local) {
                outcome.localFault = true;
                return local;
            }
            ++outcome.setAside;
            // Told once as the server's fault; the sending goes on.
            if (!outcome.fault) outcome.fault = fault;
            continue;
        }
        if (fault) return fault;
        if (storage::Fault local = local_.removeFromOutbox({item.seq}); local) {
            outcome.localFault = true;
            return local;
        }
        ++outcome.sent;
    }
    return {};
}

}  // namespace archive_qt
