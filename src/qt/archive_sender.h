#pragma once
// Sends what waits in the local outbox to the lab's server, oldest first,
// batch by batch; see storage/outbox_rules.h for why none is lost or kept
// twice. Blocking: it runs on the archive's own thread.
#include <cstdint>
#include <memory>

#include "qt/archive_sql.h"
#include "storage/server_address.h"

namespace ui_qt {

class ArchiveSender {
public:
    ArchiveSender(ArchiveTarget local, const storage::ServerAddress& server, int connectTimeoutSeconds = 3);

    struct Outcome {
        std::int64_t sent = 0;      // items the server took in this call
        std::int64_t waiting = 0;   // items still in the outbox
        storage::Fault fault;       // why it stopped early
        bool localFault = false;    // the fault is the local file's, not the server's
    };
    Outcome sendPending();

private:
    storage::Fault sendBatch(const std::vector<OutboxItem>& items);

    SqlArchive local_;
    ArchiveDatabase server_;
};

}  // namespace ui_qt
