#pragma once
// Sends what waits in the local outbox to the lab's server, oldest first,
// batch by batch; see storage/outbox_rules.h for why none is lost or kept
// twice. Blocking: it runs on the archive's own thread.
#include <cstdint>
#include <functional>
#include <memory>

#include "archive_qt/archive_sql.h"
#include "archive_qt/server_socket.h"
#include "storage/server_address.h"

namespace archive_qt {

class ArchiveSender {
public:
    // `socket`, when given, always holds the server connection's socket.
    ArchiveSender(ArchiveTarget local, const storage::ServerAddress& server, int connectTimeoutSeconds = 3,
                  std::shared_ptr<ServerSocket> socket = nullptr);
    ~ArchiveSender();

    struct Outcome {
        std::int64_t sent = 0;      // items the server took in this call
        std::int64_t setAside = 0;  // items it refused for their content, kept here
        std::int64_t waiting = 0;   // items still in the outbox
        storage::Fault fault;       // why it stopped early
        bool localFault = false;    // the fault is the local file's, not the server's
    };
    // `afterBatch`, when given, is told the outcome so far after each batch.
    Outcome sendPending(const std::function<void(const Outcome&)>& afterBatch = {});

    // "Send earlier reads": queues the reads kept here (and their note
    // changes) that the server does not have yet, asking it by their UUIDs.
    struct Earlier {
        std::int64_t queued = 0;    // reads now queued for the server
        std::int64_t present = 0;   // reads it had already
        storage::Fault fault;
        bool localFault = false;
    };
    Earlier queueEarlierReads();

private:
    storage::Fault sendBatch(const std::vector<OutboxItem>& items);
    // The batch item by item, after the server refused it for one item's
    // content: that one is set aside, the rest are sent.
    storage::Fault sendOneByOne(const std::vector<OutboxItem>& items, Outcome& outcome);

    void closeServer();

    SqlArchive local_;
    ArchiveDatabase server_;
    std::shared_ptr<ServerSocket> socket_;
};

}  // namespace archive_qt
