#pragma once
// The archive's tables, as numbered steps: each step takes an archive from
// the version before it to its own version, in one transaction. A new
// version of the program adds a step; steps are never changed once
// released, so an archive of any age reaches the current form.
//
// From version 3 on, steps only add (tables, nullable columns, indexes),
// and the archive records the oldest version whose programs may still
// write to it: a program that knows fewer steps keeps writing (its rows
// leave the newer columns empty) while it is not below that version, so
// upgrading one PC of a lab does not lock the others out of the server.
#include <map>
#include <string>
#include <vector>

#include "storage/archive_fault.h"

namespace storage {

enum class Dialect { Sqlite, Postgres };

inline constexpr int kSchemaVersion = 4;
// The first version that records its oldest writer.
inline constexpr int kOldestWriterSince = 3;

struct Migration {
    int version;                          // the version it leads to
    std::vector<std::string> statements;  // run in order
    int oldestWriter = 0;                 // once it has run: the oldest version that may still write
};

const std::vector<Migration>& migrations(Dialect dialect);

// What an archive says of itself.
struct SchemaState {
    int version = 0;        // 0 for an empty database
    int oldestWriter = 0;   // 0 when not recorded: only programs of `version` on
    int writableFrom() const { return oldestWriter > 0 ? oldestWriter : version; }
};

struct MigrationPlan {
    Fault fault;                   // NewerSchema when the archive takes no writes from this program
    std::vector<Migration> steps;  // empty when the archive is current, or ahead and still writable
    bool ahead = false;            // the archive is newer than the program, which writes its own columns
};

// `steps` are the program's steps (the last one is the version it writes).
MigrationPlan planMigrations(const SchemaState& found, const std::vector<Migration>& steps);
inline MigrationPlan planMigrations(int found, Dialect dialect) {
    return planMigrations(SchemaState{found, 0}, migrations(dialect));
}

// The columns of each table once `steps` up to `version` have run, read
// from their CREATE TABLE and ADD COLUMN statements.
using TableColumns = std::map<std::string, std::vector<std::string>>;
TableColumns columnsAt(const std::vector<Migration>& steps, int version);

// Why the tables found cannot be this program's archive, or "" when they
// can: a table or column of `expected` missing, or (when the archive is not
// ahead of the program, so no newer step can have added them) a column the
// program does not know. `found` holds the columns of each expected table
// that exists.
std::string columnsProblem(const TableColumns& expected, const TableColumns& found, bool ahead);

// Why a step cannot be run on an archive that older programs still write
// to, or "": anything but CREATE TABLE, CREATE INDEX, or ADD COLUMN of a
// column that may be empty.
std::string additiveProblem(const Migration& step);

}  // namespace storage
