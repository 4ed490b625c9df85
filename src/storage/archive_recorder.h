#pragma once
// The controller's side of the archive: every read-out from the reader,
// completed or failed, is stored before the grid shows it; what the
// operator is told comes back as effects. A fault is told once by alert
// until the archive works again (each read not archived meanwhile still
// shows in the status text); the grid shows the read either way. A read
// that could not be stored is kept here and stored with the next read, or
// when asked to try again, until it is written or the program ends.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
    // From an archive that stores later: the read was written, or it was
    // not and is kept here.
    ArchiveEffects written(const std::string& id);
    ArchiveEffects notWritten(const core::ReadOut& readOut, const Fault& fault);
    // The local archive could not be opened at start.
    ArchiveEffects openFailed(const Fault& fault);
    // Tries the kept reads again; nothing to tell while none is kept.
    ArchiveEffects retryKept();
    // Who the next reads are made by (a read kept for later keeps its own).
    void setProvenance(Provenance provenance) { provenance_ = std::move(provenance); }
    // The reads not archived yet, kept in memory.
    std::size_t kept() const { return kept_.size(); }
    // Those and the kept reads given again to an archive that stores later,
    // until it tells how they went.
    std::size_t notArchived() const { return kept_.size() + retrying_.size(); }

    // From the archive's listener.
    ArchiveEffects pendingChanged(std::int64_t waiting);
    ArchiveEffects serverFault(const Fault& fault);
    ArchiveEffects serverBack();

private:
    // Stores the kept reads, oldest first, up to the first that fails.
    Fault storeKept();
    ArchiveEffects told(const Fault& fault);
    std::string notArchivedText() const;

    Archive& archive_;
    Provenance provenance_;
    std::optional<FaultKind> toldLocal_;
    struct Kept {
        core::ReadOut readOut;
        Provenance provenance;
    };
    std::vector<Kept> kept_;
    // Kept reads given again to an archive that stores later, by id, until
    // it tells how they went: they still count as not archived.
    std::set<std::string> retrying_;
};

// "2 reads could not be archived and are lost." for the end of the program;
// "" for none.
std::string lostText(std::size_t kept);

// "3 reads wait to be sent to the archive server."; "" for none.
std::string pendingText(std::int64_t waiting);

}  // namespace storage
