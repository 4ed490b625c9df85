/*
 * Sorts database failures into a small set of fault kinds and words them for the user. SQLite
 * result codes and PostgreSQL SQLSTATEs each have their own translation, and both keep the
 * original detail text. alertFor() then picks the message by kind and by whether the local archive
 * or the server failed, and appends that detail.
 */
#include "storage/archive_fault.h"

#include <algorithm>
#include <cctype>

namespace storage {

Fault faultFromSqlite(int code, const std::string& detail) {
    // Extended result codes keep the primary code in the low byte: 266 (a read error) gives 10,
    // SQLITE_IOERR, and is handled with it.
    switch (code & 0xff) {
    case 0:    // SQLITE_OK
    case 100:  // SQLITE_ROW
    case 101:  // SQLITE_DONE
        return {};
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
        return {FaultKind::Locked, detail};
    case 13:  // SQLITE_FULL
        return {FaultKind::DiskFull, detail};
    case 3:   // SQLITE_PERM
    case 8:   // SQLITE_READONLY
    case 14:  // SQLITE_CANTOPEN
    case 23:  // SQLITE_AUTH
        return {FaultKind::NotWritable, detail};
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return {FaultKind::Damaged, detail};
    case 10: {  // SQLITE_IOERR: a full disk shows up here too on some volumes
        std::string lower = detail;
        // The unsigned char parameter matters: tolower() is undefined for negative values, which a
        // plain char above 127 can be.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("no space") != std::string::npos || lower.find("full") != std::string::npos)
            return {FaultKind::DiskFull, detail};
        return {FaultKind::Other, detail};
    }
    default:
        return {FaultKind::Other, detail};
    }
}

namespace {
// Lowers the text but not `part`, so `part` must be given in lower case.
bool contains(const std::string& text, const char* part) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(part) != std::string::npos;
}
}  // namespace

// The first two characters of an SQLSTATE are its class, so a prefix test covers a whole class:
// 28P01 (wrong password) matches "28", and 23505 (duplicate key) matches "23".
Fault faultFromPostgres(const std::string& sqlState, const std::string& detail) {
    if (sqlState.rfind("28", 0) == 0) return {FaultKind::LoginRefused, detail};          // invalid authorisation
    if (sqlState == "3D000" || sqlState == "42501") return {FaultKind::LoginRefused, detail};  // no database, no right
    // Connection lost, server shut down, or a statement that timed out on a stalled server.
    if (sqlState.rfind("08", 0) == 0 || sqlState.rfind("57P", 0) == 0 || sqlState == "57014")
        return {FaultKind::Unreachable, detail};
    if (sqlState == "53100") return {FaultKind::DiskFull, detail};
    // A data exception or a broken constraint: this read, not the server.
    if (sqlState.rfind("22", 0) == 0 || sqlState.rfind("23", 0) == 0) return {FaultKind::Refused, detail};
    // A state not matched above ends here, so the word search below sees connection failures
    // without a state and never a statement's own error text.
    if (!sqlState.empty()) return {FaultKind::Other, detail};
    // No SQLSTATE: the connection itself failed; libpq says why in words.
    if (contains(detail, "password") || contains(detail, "authentication") || contains(detail, "role") ||
        contains(detail, "does not exist") || contains(detail, "permission denied"))
        return {FaultKind::LoginRefused, detail};
    // What names no login trouble, such as a refused connection or an unknown host, counts as
    // unreachable.
    return {FaultKind::Unreachable, detail};
}

ui::Alert alertFor(const Fault& fault, FaultPlace place) {
    ui::Alert alert;
    // The same kind reads differently by place: DiskFull speaks of this computer's disk when
    // local, otherwise of the server's.
    const bool local = place == FaultPlace::LocalArchive;
    switch (fault.kind) {
    case FaultKind::None:
        // No fault gives an empty alert, without the informative text added below.
        return alert;
    case FaultKind::NotWritable:
        alert.message = "The archive file cannot be written.";
        break;
    case FaultKind::DiskFull:
        alert.message = local ? "The disk holding the archive is full." : "The archive server's disk is full.";
        break;
    case FaultKind::Locked:
        alert.message = "The archive is in use by another copy of the program.";
        break;
    case FaultKind::NewerSchema:
        alert.message = local ? "The archive was made by a newer version of the program."
                              : "The archive server was set up by a newer version of the program.";
        break;
    case FaultKind::Damaged:
        alert.message = "The archive file is damaged or is not an archive.";
        break;
    case FaultKind::LoginRefused:
        alert.message = "The archive server refused the login.";
        break;
    case FaultKind::Unreachable:
        alert.message = "The archive server cannot be reached.";
        break;
    case FaultKind::NotFound:
        alert.message = "That read is not in the archive.";
        break;
    case FaultKind::Refused:
        alert.message = "The archive server refused a read.";
        break;
    case FaultKind::Other:
        alert.message = local ? "The read could not be archived." : "The archive server did not take the reads.";
        break;
    }
    // NotFound and Refused are settled before the place is looked at, since the general texts
    // about reads not archived or sent later would be untrue for them.
    if (fault.kind == FaultKind::NotFound)
        alert.informative = "";
    else if (fault.kind == FaultKind::Refused)
        alert.informative = "It stays in this computer's archive and is not sent again; the other reads are sent.";
    else if (local)
        alert.informative = "The read is shown but not archived. Reads already in the archive are unchanged.";
    else
        alert.informative = "Reads are kept in this computer's archive and sent when the server is back.";
    // The newline is added only after existing text: NotFound has none, so its detail stands
    // alone.
    if (!fault.detail.empty()) alert.informative += (alert.informative.empty() ? "" : "\n") + fault.detail;
    return alert;
}

}  // namespace storage
