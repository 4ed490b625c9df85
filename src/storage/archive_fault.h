#pragma once
// What can go wrong with the archive, as a value: the archive never opens a
// dialog; the controller turns a fault into one alert.
#include <string>

#include "core/alerts.h"

namespace storage {

enum class FaultKind {
    None,
    NotWritable,    // the file or its folder cannot be written
    DiskFull,       // the volume has no room left
    Locked,         // another copy of the program holds the file
    NewerSchema,    // made by a newer version of the program
    Damaged,        // not an archive, or its pages are damaged
    LoginRefused,   // the server refused the login
    Unreachable,    // the server cannot be reached or went away
    NotFound,       // no read with that id
    Refused,        // the server refused one read for what it holds
    ForeignTables,  // tables of that name whose columns are not the archive's
    Other,
};

struct Fault {
    FaultKind kind = FaultKind::None;
    std::string detail;   // the database's own words, for the informative text

    explicit operator bool() const { return kind != FaultKind::None; }
    bool operator==(const Fault&) const = default;
};

// A value, or the fault that stopped it.
template <class T>
struct Result {
    T value{};
    Fault fault;
    bool ok() const { return !fault; }
};

// SQLite's primary result codes (the low byte of an extended code).
Fault faultFromSqlite(int code, const std::string& detail);
// PostgreSQL's SQLSTATE, or for a failed connection libpq's message.
Fault faultFromPostgres(const std::string& sqlState, const std::string& detail);

// Where the fault happened, for the alert's wording.
enum class FaultPlace { LocalArchive, Server };

// The alert's title when the lab's server set in the settings cannot be
// used at all (its address is not one); the reason goes below it.
inline constexpr const char* kServerNotUsedMessage = "Archive server not used";

// The one alert for a fault. For the local archive it tells that the read
// is still shown; for the server that reads wait here.
ui::Alert alertFor(const Fault& fault, FaultPlace place);

}  // namespace storage
