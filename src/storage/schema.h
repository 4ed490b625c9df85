#pragma once
// The archive's tables, as numbered steps: each step takes an archive from
// the version before it to its own version, in one transaction. A new
// version of the program adds a step; steps are never changed once
// released, so an archive of any age reaches the current form.
#include <string>
#include <vector>

#include "storage/archive_fault.h"

namespace storage {

enum class Dialect { Sqlite, Postgres };

inline constexpr int kSchemaVersion = 3;

struct Migration {
    int version;                          // the version it leads to
    std::vector<std::string> statements;  // run in order
};

const std::vector<Migration>& migrations(Dialect dialect);

struct MigrationPlan {
    Fault fault;                   // NewerSchema when the archive is ahead of the program
    std::vector<Migration> steps;  // empty when the archive is current
};

// `found` is the archive's version, 0 for an empty database.
MigrationPlan planMigrations(int found, Dialect dialect);

}  // namespace storage
