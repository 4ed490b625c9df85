/*
 * Hands read-outs to the archive and turns what comes back into an optional alert and status text.
 * Reads that fail wait in kept_. When the archive stores later, those given again move to
 * retrying_ until written or notWritten reports on them. toldLocal_ remembers the kind of fault
 * last alerted, so told raises a new alert only for a different kind and clears the status once
 * after recovery.
 */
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
    // Recorded as told, so a later store that fails with the same kind changes the status text
    // without a second alert.
    toldLocal_ = fault.kind;
    effects.alert = alertFor(fault, FaultPlace::LocalArchive);
    effects.alert->informative = "Reads are shown but not archived until this is mended." +
                                 (fault.detail.empty() ? std::string() : "\n" + fault.detail);
    effects.status = "Reads are not being archived.";
    return effects;
}

ArchiveEffects ArchiveRecorder::readOutArrived(core::ReadOut& readOut) {
    if (readOut.source != core::ReadOut::Source::Reader) return {};
    // The kept reads go first to hold the order of arrival; if one still fails, the new read is
    // not tried and joins the end of the queue.
    Fault fault = storeKept();
    if (!fault) {
        const Result<std::string> stored = archive_.store(readOut, provenance_);
        if (stored.ok()) readOut.id = stored.value;
        fault = stored.fault;
    }
    if (fault) kept_.push_back({readOut, provenance_});
    // Queued: what is to be told comes once it is written.
    if (!fault && archive_.storesLater()) return {};
    return told(fault);
}

ArchiveEffects ArchiveRecorder::written(const std::string& id) {
    retrying_.erase(id);
    // Recovery is told only when nothing is left in either collection; until then just the count
    // in the status changes.
    if (kept_.empty() && retrying_.empty()) return told({});
    ArchiveEffects effects;
    if (toldLocal_) effects.status = notArchivedText();
    return effects;
}

ArchiveEffects ArchiveRecorder::notWritten(const core::ReadOut& readOut, const Fault& fault) {
    // Taken out of retrying_ before it joins kept_, so that notArchivedText counts the read once.
    retrying_.erase(readOut.id);
    // Queued writes are the window's, whose maker does not change.
    kept_.push_back({readOut, provenance_});
    return told(fault);
}

std::string ArchiveRecorder::notArchivedText() const {
    const std::size_t count = kept_.size() + retrying_.size();
    return count == 1 ? std::string("The last read is not archived.")
                      : std::to_string(count) + " reads are not archived.";
}

ArchiveEffects ArchiveRecorder::retryKept() {
    if (kept_.empty()) return {};
    const Fault fault = storeKept();
    if (!fault && archive_.storesLater()) return {};
    return told(fault);
}

Fault ArchiveRecorder::storeKept() {
    size_t written = 0;
    Fault fault;
    for (; written < kept_.size(); ++written) {
        const Result<std::string> stored = archive_.store(kept_[written].readOut, kept_[written].provenance);
        if (!stored.ok()) {
            fault = stored.fault;
            break;
        }
        if (archive_.storesLater()) retrying_.insert(stored.value);
    }
    // Drops just the stored front part: with three kept and the second failing, written is 1 and
    // the last two stay in order.
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(written));
    return fault;
}

ArchiveEffects ArchiveRecorder::told(const Fault& fault) {
    ArchiveEffects effects;
    if (!fault) {
        // The status is cleared only if a fault had been told; otherwise it stays unset and the
        // text on show is left alone.
        if (std::exchange(toldLocal_, std::nullopt)) effects.status = "";
        return effects;
    }
    if (toldLocal_ != fault.kind) {
        toldLocal_ = fault.kind;
        effects.alert = alertFor(fault, FaultPlace::LocalArchive);
    }
    effects.status = notArchivedText();
    return effects;
}

std::string lostText(std::size_t kept) {
    if (kept == 0) return "";
    if (kept == 1) return "1 read could not be archived and is lost.";
    return std::to_string(kept) + " reads could not be archived and are lost.";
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
