#include "storage/schema.h"

#include <string>

namespace storage {

namespace {

// The text the history's search looks through, built from the stored
// columns (the program builds the same text when it writes a read).
const char* kSearchBackfill =
    "UPDATE reads SET search = lower(date_label || ' | ' || measurement_filter || ' | ' || reference_filter"
    " || ' | ' || shake_mode || ' | ' || port || ' | ' || stable_name || ' | ' || note)";

std::vector<Migration> sqliteSteps() {
    return {
        {1,
         {"CREATE TABLE schema_info (version INTEGER NOT NULL)",
          "INSERT INTO schema_info (version) VALUES (0)",
          "CREATE TABLE reads ("
          " seq INTEGER PRIMARY KEY,"
          " id TEXT NOT NULL UNIQUE,"
          " source TEXT NOT NULL,"
          " failed INTEGER NOT NULL,"
          " measurement_filter TEXT NOT NULL,"
          " reference_filter TEXT NOT NULL,"
          " shake_mode TEXT NOT NULL,"
          " shake_seconds INTEGER NOT NULL,"
          " started_ms INTEGER NOT NULL,"
          " arrived_ms INTEGER NOT NULL,"
          " utc_offset_s INTEGER NOT NULL,"
          " port TEXT NOT NULL,"
          " stable_name TEXT NOT NULL,"
          " raw TEXT NOT NULL,"
          " date_label TEXT NOT NULL,"
          " filter_label TEXT NOT NULL,"
          " reference_label TEXT NOT NULL,"
          " series_id TEXT NOT NULL,"
          " cycle INTEGER NOT NULL,"
          " elapsed_s REAL NOT NULL,"
          " program_version TEXT NOT NULL,"
          " login TEXT NOT NULL,"
          " host TEXT NOT NULL,"
          " note TEXT NOT NULL DEFAULT '')",
          "CREATE TABLE wells ("
          " read_seq INTEGER NOT NULL REFERENCES reads (seq),"
          " well INTEGER NOT NULL,"
          " measurement INTEGER,"
          " reference INTEGER,"
          " value REAL,"
          " text TEXT NOT NULL,"
          " PRIMARY KEY (read_seq, well)) WITHOUT ROWID",
          "CREATE INDEX reads_arrived ON reads (arrived_ms DESC, seq DESC)"}},
        {2,
         {"ALTER TABLE reads ADD COLUMN search TEXT NOT NULL DEFAULT ''",
          kSearchBackfill,
          "CREATE TABLE note_changes ("
          " id TEXT PRIMARY KEY,"
          " read_id TEXT NOT NULL REFERENCES reads (id),"
          " note TEXT NOT NULL,"
          " changed_ms INTEGER NOT NULL)",
          "CREATE INDEX note_changes_read ON note_changes (read_id, changed_ms)",
          // What waits to be sent to the lab's server, oldest first.
          "CREATE TABLE outbox ("
          " seq INTEGER PRIMARY KEY,"
          " kind TEXT NOT NULL,"
          " item_id TEXT NOT NULL,"
          " queued_ms INTEGER NOT NULL,"
          " UNIQUE (kind, item_id))",
          "CREATE INDEX reads_filter_arrived ON reads (measurement_filter, arrived_ms DESC, seq DESC)",
          // The text search reads this narrow index in the history's order
          // instead of the whole rows with their raw read-outs.
          "CREATE INDEX reads_arrived_search ON reads (arrived_ms DESC, seq DESC, search)"}},
        // The raw reply's bytes exactly (`raw` holds them escaped), the
        // reads the server refused for their content, set aside with why,
        // and the server each queued item waits for.
        {3,
         {"ALTER TABLE reads ADD COLUMN raw_bytes BLOB",
          "ALTER TABLE outbox ADD COLUMN refused TEXT",
          "ALTER TABLE outbox ADD COLUMN refused_ms INTEGER",
          // The server a queued item waits for; none for those queued before.
          "ALTER TABLE outbox ADD COLUMN server TEXT"}},
    };
}

std::vector<Migration> postgresSteps() {
    return {
        {1,
         {"CREATE TABLE schema_info (version INTEGER NOT NULL)",
          "INSERT INTO schema_info (version) VALUES (0)",
          "CREATE TABLE reads ("
          " seq BIGSERIAL PRIMARY KEY,"
          " id TEXT NOT NULL UNIQUE,"
          " source TEXT NOT NULL,"
          " failed BOOLEAN NOT NULL,"
          " measurement_filter TEXT NOT NULL,"
          " reference_filter TEXT NOT NULL,"
          " shake_mode TEXT NOT NULL,"
          " shake_seconds INTEGER NOT NULL,"
          " started_ms BIGINT NOT NULL,"
          " arrived_ms BIGINT NOT NULL,"
          " utc_offset_s INTEGER NOT NULL,"
          " port TEXT NOT NULL,"
          " stable_name TEXT NOT NULL,"
          " raw TEXT NOT NULL,"
          " date_label TEXT NOT NULL,"
          " filter_label TEXT NOT NULL,"
          " reference_label TEXT NOT NULL,"
          " series_id TEXT NOT NULL,"
          " cycle INTEGER NOT NULL,"
          " elapsed_s DOUBLE PRECISION NOT NULL,"
          " program_version TEXT NOT NULL,"
          " login TEXT NOT NULL,"
          " host TEXT NOT NULL,"
          " note TEXT NOT NULL DEFAULT '')",
          "CREATE TABLE wells ("
          " read_seq BIGINT NOT NULL REFERENCES reads (seq),"
          " well INTEGER NOT NULL,"
          " measurement INTEGER,"
          " reference INTEGER,"
          " value DOUBLE PRECISION,"
          " text TEXT NOT NULL,"
          " PRIMARY KEY (read_seq, well))",
          "CREATE INDEX reads_arrived ON reads (arrived_ms DESC, seq DESC)"}},
        {2,
         {"ALTER TABLE reads ADD COLUMN search TEXT NOT NULL DEFAULT ''",
          kSearchBackfill,
          "CREATE TABLE note_changes ("
          " id TEXT PRIMARY KEY,"
          " read_id TEXT NOT NULL REFERENCES reads (id),"
          " note TEXT NOT NULL,"
          " changed_ms BIGINT NOT NULL)",
          "CREATE INDEX note_changes_read ON note_changes (read_id, changed_ms)",
          "CREATE INDEX reads_filter_arrived ON reads (measurement_filter, arrived_ms DESC, seq DESC)"}},
        {3, {"ALTER TABLE reads ADD COLUMN raw_bytes BYTEA"}},
    };
}

}  // namespace

const std::vector<Migration>& migrations(Dialect dialect) {
    static const std::vector<Migration> sqlite = sqliteSteps();
    static const std::vector<Migration> postgres = postgresSteps();
    return dialect == Dialect::Sqlite ? sqlite : postgres;
}

MigrationPlan planMigrations(int found, Dialect dialect) {
    MigrationPlan plan;
    if (found > kSchemaVersion) {
        plan.fault = {FaultKind::NewerSchema, "The archive has version " + std::to_string(found) +
                                                  "; this program knows up to version " +
                                                  std::to_string(kSchemaVersion) + "."};
        return plan;
    }
    if (found < 0) {
        plan.fault = {FaultKind::Damaged, "The archive's version is unreadable."};
        return plan;
    }
    for (const Migration& step : migrations(dialect))
        if (step.version > found) plan.steps.push_back(step);
    return plan;
}

}  // namespace storage
