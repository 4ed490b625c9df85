#pragma once
// The results archive: every read-out, completed or failed, kept with who
// made it and where, found again through its history.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/read_out.h"
#include "storage/archive_fault.h"

namespace storage {

// Who made the read, and with what.
struct Provenance {
    std::string programVersion;
    std::string login;
    std::string host;
};

// The history's filters; an empty field does not filter.
struct HistoryFilter {
    std::optional<std::chrono::system_clock::time_point> from;   // arrived at or after
    std::optional<std::chrono::system_clock::time_point> until;  // arrived before
    std::string measurementFilter;                               // e.g. "450"
    std::string text;   // found in the date, filters, shaking, port, device name or note
    // The lab's history: only the reads of one PC, user, reader or adapter.
    std::string host;
    std::string login;
    std::string readerName;
    std::string stableName;
    // A series as one row: of each series only its first read (cycle 1).
    bool groupSeries = false;
    std::string seriesId;   // only the reads of this series
    bool operator==(const HistoryFilter&) const = default;
};

// One line of the history.
struct HistoryRow {
    std::string id;
    std::chrono::system_clock::time_point arrived{};
    std::string dateLabel;
    std::string measurementFilter;
    std::string referenceFilter;
    core::Shaking shaking;
    std::string port;
    std::string note;
    bool failed = false;
    std::string stableName;   // the reader's adapter
    std::string readerName;   // the name a user gave the reader, or ""
    std::string login;        // who made the read
    std::string host;         // on which PC
    std::string seriesId;     // the series the read belongs to, or ""
    int cycle = 0;            // its place in the series
    // Still in this PC's outbox: not (or not wholly) on the lab's server yet.
    bool waiting = false;
};

// What the history's choices offer: the values found in the archive.
struct HistoryChoices {
    std::vector<std::string> measurementFilters;
    std::vector<std::string> hosts;
    std::vector<std::string> logins;
    std::vector<std::string> readerNames;
    std::vector<std::string> stableNames;
};

// The position of a row in the history's order (newest first): where the
// next page starts.
struct HistoryKey {
    std::int64_t arrivedMs = 0;
    std::int64_t seq = 0;
};

struct HistoryPage {
    std::vector<HistoryRow> rows;
    std::vector<HistoryKey> keys;   // one per row
};

class Archive {
public:
    virtual ~Archive() = default;

    // Keeps the read in one transaction: the whole record, its provenance,
    // and when a server is set, its place in the outbox. Gives the read's
    // id: readOut.id when set, otherwise a new UUID.
    virtual Result<std::string> store(const core::ReadOut& readOut, const Provenance& provenance) = 0;

    // Rows newest first. With `after`, the page starts after that key;
    // otherwise `offset` rows are skipped.
    virtual Result<HistoryPage> history(const HistoryFilter& filter, std::optional<HistoryKey> after,
                                        std::int64_t offset, int limit) = 0;
    virtual Result<std::int64_t> count(const HistoryFilter& filter) = 0;
    // The measurement filters found in the archive, for the filter choice.
    virtual Result<std::vector<std::string>> measurementFilters() = 0;

    // The whole record of one read.
    virtual Result<core::ReadOut> load(const std::string& id) = 0;

    // Replaces the read's note; the change is kept with its time.
    virtual Fault setNote(const std::string& id, const std::string& note,
                          std::chrono::system_clock::time_point changed) = 0;

    // Replaces the plate layout the read is reduced with (layout file
    // text, "" for none); the server is given the read's layout as it then is.
    virtual Fault setLayout(const std::string& id, const std::string& layout) = 0;

    // Reads kept here with something (the read, or a change of its note)
    // that waits to be sent to the server.
    virtual Result<std::int64_t> pendingCount() = 0;

    // True when store() only queues the read (it still gives the id): how
    // the writing went is told to the listener afterwards.
    virtual bool storesLater() const { return false; }
};

// Told of what happens away from the caller: the sending to the server.
class ArchiveListener {
public:
    virtual ~ArchiveListener() = default;
    virtual void pendingChanged(std::int64_t waiting) = 0;
    // A server fault, told once until the server takes reads again.
    virtual void serverFault(const Fault& fault) = 0;
    virtual void serverBack() = 0;
    // From an archive that stores later: the read is in the archive now, or
    // it could not be written (the read as it was given, to keep).
    virtual void readWritten(const std::string& /*id*/) {}
    virtual void readNotWritten(const core::ReadOut& /*readOut*/, const Fault& /*fault*/) {}
};

// Milliseconds since the epoch, the archive's time form.
inline std::int64_t toMs(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
inline std::chrono::system_clock::time_point fromMs(std::int64_t ms) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
}

}  // namespace storage
