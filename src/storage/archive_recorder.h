#pragma once
// The controller's side of the archive: every read-out from the reader,
// completed or failed, is stored before the grid shows it; what the
// operator is told comes back as effects. A fault is told once by alert
// until the archive works again (each read not archived meanwhile still
// shows in the status text); the grid shows the read either way.
#include <cstdint>
#include <optional>
#include <string>

#include "core/alerts.h"
#include "core/read_out.h"
#include "storage/archive.h"

namespace storage {

struct ArchiveEffects {
    std::optional<ui::Alert> alert;
    std::optional<std::string> status;   // a new status text; "" clears it
};

class ArchiveRecorder {
public:
    ArchiveRecorder(Archive& archive, Provenance provenance);

    // Stores a read-out from the reader and sets its id. Read-outs loaded
    // from a file are not stored again.
    ArchiveEffects readOutArrived(core::ReadOut& readOut);
    // The local archive could not be opened at start.
    ArchiveEffects openFailed(const Fault& fault);

    // From the archive's listener.
    ArchiveEffects pendingChanged(std::int64_t waiting);
    ArchiveEffects serverFault(const Fault& fault);
    ArchiveEffects serverBack();

private:
    Archive& archive_;
    Provenance provenance_;
    std::optional<FaultKind> toldLocal_;
    int notArchived_ = 0;
};

// "3 reads wait to be sent to the archive server."; "" for none.
std::string pendingText(std::int64_t waiting);

}  // namespace storage
