#include "storage/archive_recorder.h"

#include <utility>

namespace storage {

std::string pendingText(std::int64_t waiting) {
    if (waiting <= 0) return "";
    if (waiting == 1) return "1 read waits to be sent to the archive server.";
    return std::to_string(waiting) + " reads wait to be sent to the archive server.";
}

ArchiveRecorder::ArchiveRecorder(Archive& archive, Provenance provenance)
    : archive_(archive), provenance_(std::move(provenance)) {}

ArchiveEffects ArchiveRecorder::openFailed(const Fault& fault) {
    ArchiveEffects effects;
    if (!fault) return effects;
    toldLocal_ = fault.kind;
    effects.alert = alertFor(fault, FaultPlace::LocalArchive);
    effects.alert->informative = "Reads are shown but not archived until this is mended." +
                                 (fault.detail.empty() ? std::string() : "\n" + fault.detail);
    effects.status = "Reads are not being archived.";
    return effects;
}

ArchiveEffects ArchiveRecorder::readOutArrived(core::ReadOut& readOut) {
    ArchiveEffects effects;
    if (readOut.source != core::ReadOut::Source::Reader) return effects;
    const Result<std::string> stored = archive_.store(readOut, provenance_);
    if (stored.ok()) {
        readOut.id = stored.value;
        if (std::exchange(toldLocal_, std::nullopt) || notArchived_ > 0) effects.status = "";
        notArchived_ = 0;
        return effects;
    }
    ++notArchived_;
    if (toldLocal_ != stored.fault.kind) {
        toldLocal_ = stored.fault.kind;
        effects.alert = alertFor(stored.fault, FaultPlace::LocalArchive);
    }
    effects.status = notArchived_ == 1 ? std::string("The last read is not archived.")
                                       : std::to_string(notArchived_) + " reads are not archived.";
    return effects;
}

ArchiveEffects ArchiveRecorder::pendingChanged(std::int64_t waiting) {
    ArchiveEffects effects;
    effects.status = pendingText(waiting);
    return effects;
}

ArchiveEffects ArchiveRecorder::serverFault(const Fault& fault) {
    ArchiveEffects effects;
    if (fault) effects.alert = alertFor(fault, FaultPlace::Server);
    return effects;
}

ArchiveEffects ArchiveRecorder::serverBack() { return {}; }

}  // namespace storage
