/*
 * Holds the database layout as numbered steps of SQL, one list for SQLite and one for PostgreSQL,
 * and works on them without touching a database. planMigrations compares the version found with a
 * list and gives the steps to run or a fault. columnsAt reads the same SQL as text to learn which
 * columns a version has, and columnsProblem holds that against the columns found. additiveProblem
 * tells whether a step does more than add. Since simple word rules read the SQL, new steps must
 * keep to the statement forms used here.
 */
#include "storage/schema.h"

#include <algorithm>
#include <string>

#include "storage/history_query.h"

namespace storage {

namespace {

// The text the history's search looks through, built from the stored
// columns (the program builds the same text when it writes a read).
const std::string kSearchBackfill = "UPDATE reads SET search = " + searchTextSql();

// Version 3 only adds, and programs of version 2 may go on writing: the
// oldest writer is recorded from here on, and the reader's own name (the
// one a user gives it) gets a column of its own.
//
// The raw reply's bytes are kept exactly as well (`raw` holds them
// escaped); the local outbox sets aside the reads the server refused for
// their content, with why, and names the server each queued item waits for
// (none for those queued before). A read's plate layout is kept as layout
// file text; NULL for a read without one (and every read from before).
const std::vector<std::string> kSqliteVersion3{
    "ALTER TABLE schema_info ADD COLUMN oldest_writer INTEGER",
    "ALTER TABLE reads ADD COLUMN reader_name TEXT",
    "ALTER TABLE reads ADD COLUMN raw_bytes BLOB",
    "ALTER TABLE outbox ADD COLUMN refused TEXT",
    "ALTER TABLE outbox ADD COLUMN refused_ms INTEGER",
    "ALTER TABLE outbox ADD COLUMN server TEXT",
    "ALTER TABLE reads ADD COLUMN layout TEXT",
};
// The outbox columns are left out, as the outbox table is created only in the SQLite steps. The
// bytes are BYTEA here, where SQLite has BLOB.
const std::vector<std::string> kPostgresVersion3{
    "ALTER TABLE schema_info ADD COLUMN oldest_writer INTEGER",
    "ALTER TABLE reads ADD COLUMN reader_name TEXT",
    "ALTER TABLE reads ADD COLUMN raw_bytes BYTEA",
    "ALTER TABLE reads ADD COLUMN layout TEXT",
};

// Version 4 only adds indexes: a series' reads found by its id, and on the
// lab's server History's rows (a series as its first read) of all, or of one
// PC, user, reader or adapter, read in the history's order instead of
// walking every read. Programs of version 2 on may go on writing.
const std::vector<std::string> kSqliteVersion4{
    "CREATE INDEX reads_series ON reads (series_id, cycle)",
};
// The same condition that historyCondition adds for groupSeries. PostgreSQL uses a partial index
// only when the query's condition implies the index's, so a change to one needs the same change to
// the other. It is a macro so that it joins the string literals next to it.
#define PLATEREADER_GROUPED " WHERE (series_id = '' OR cycle <= 1)"
const std::vector<std::string> kPostgresVersion4{
    "CREATE INDEX reads_series ON reads (series_id, cycle)",
    "CREATE INDEX reads_grouped_arrived ON reads (arrived_ms DESC, seq DESC)" PLATEREADER_GROUPED,
    "CREATE INDEX reads_host_arrived ON reads (host, arrived_ms DESC, seq DESC)" PLATEREADER_GROUPED,
    "CREATE INDEX reads_login_arrived ON reads (login, arrived_ms DESC, seq DESC)" PLATEREADER_GROUPED,
    "CREATE INDEX reads_reader_arrived ON reads (reader_name, arrived_ms DESC, seq DESC)" PLATEREADER_GROUPED,
    "CREATE INDEX reads_adapter_arrived ON reads (stable_name, arrived_ms DESC, seq DESC)" PLATEREADER_GROUPED,
    "CREATE INDEX reads_filter_grouped ON reads (measurement_filter, arrived_ms DESC, seq DESC)" PLATEREADER_GROUPED,
};
#undef PLATEREADER_GROUPED

// Each step is its version, its statements in the order they must run, and the oldest program
// version that may still write afterwards. Steps 3 and 4 keep that at 2, since they only add. The
// steps must stay in ascending order, because planMigrations takes the last as the newest and
// columnsAt stops at the first that is too new.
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
          "CREATE INDEX reads_arrived ON reads (arrived_ms DESC, seq DESC)"},
         1},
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
          "CREATE INDEX reads_arrived_search ON reads (arrived_ms DESC, seq DESC, search)"},
         2},
        {3, kSqliteVersion3, 2},
        {4, kSqliteVersion4, 2},
    };
}

// The same versions as for SQLite, with PostgreSQL's types: times in milliseconds are BIGINT
// because INTEGER holds only 32 bits there, and seq is BIGSERIAL so that the server numbers the
// rows. A column added to reads in one list belongs in the other too, under the same name, as the
// history's query is shared by both.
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
          "CREATE INDEX reads_arrived ON reads (arrived_ms DESC, seq DESC)"},
         1},
        {2,
         {"ALTER TABLE reads ADD COLUMN search TEXT NOT NULL DEFAULT ''",
          kSearchBackfill,
          "CREATE TABLE note_changes ("
          " id TEXT PRIMARY KEY,"
          " read_id TEXT NOT NULL REFERENCES reads (id),"
          " note TEXT NOT NULL,"
          " changed_ms BIGINT NOT NULL)",
          "CREATE INDEX note_changes_read ON note_changes (read_id, changed_ms)",
          "CREATE INDEX reads_filter_arrived ON reads (measurement_filter, arrived_ms DESC, seq DESC)"},
         2},
        {3, kPostgresVersion3, 2},
        {4, kPostgresVersion4, 2},
    };
}

}  // namespace

// Each list is built on the first call and lives until the program ends, so callers may hold the
// reference. The steps copy strings set up at namespace scope in this file, so the first call must
// not come from another file's static initialisation.
const std::vector<Migration>& migrations(Dialect dialect) {
    static const std::vector<Migration> sqlite = sqliteSteps();
    static const std::vector<Migration> postgres = postgresSteps();
    return dialect == Dialect::Sqlite ? sqlite : postgres;
}

MigrationPlan planMigrations(const SchemaState& found, const std::vector<Migration>& steps) {
    MigrationPlan plan;
    // Relies on the last step having the highest version; with no steps, the program knows version
    // 0.
    const int known = steps.empty() ? 0 : steps.back().version;
    // A negative version stands for one that could not be read, unlike 0, which gets all the
    // steps.
    if (found.version < 0) {
        plan.fault = {FaultKind::Damaged, "The archive's version is unreadable."};
        return plan;
    }
    if (found.version > known) {
        // A newer archive is still usable if it accepts writers as old as this program. With 4
        // known here, an archive of version 5 writable from 2 is marked ahead and gets no steps;
        // one writable from 5 gives the NewerSchema fault.
        if (found.writableFrom() <= known) {
            plan.ahead = true;
            return plan;
        }
        plan.fault = {FaultKind::NewerSchema,
                      "The archive has version " + std::to_string(found.version) + " and takes reads from programs of version " +
                          std::to_string(found.writableFrom()) + " on; this program writes version " +
                          std::to_string(known) + ". Upgrade this program."};
        return plan;
    }
    // An archive at version 2 gets steps 3 and 4, in that order; one already at the newest version
    // gets an empty plan without a fault.
    for (const Migration& step : steps)
        if (step.version > found.version) plan.steps.push_back(step);
    return plan;
}

namespace {

// Skips spaces, opening parentheses and commas, then returns the next word in lower case and
// leaves the position just behind it, so repeated calls walk through a statement: "CREATE TABLE
// wells (" gives "create", "table", "wells". At the end of the text, or at a closing parenthesis,
// the word is empty.
std::string lowerWord(const std::string& text, size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '(' || text[at] == ',')) ++at;
    const size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '(' && text[at] != ',' && text[at] != ')') ++at;
    std::string word = text.substr(start, at - start);
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return word;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool startsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// The column definitions between the outer parentheses, split at the
// commas that are not inside parentheses.
std::vector<std::string> definitions(const std::string& statement) {
    std::vector<std::string> parts;
    // The first parenthesis is taken as the start of the column list, so nothing before it may
    // contain one.
    const size_t open = statement.find('(');
    if (open == std::string::npos) return parts;
    int depth = 0;
    std::string part;
    for (size_t i = open + 1; i < statement.size(); ++i) {
        const char c = statement[i];
        if (c == '(') ++depth;
        // The depth is compared before it is lowered: a closing parenthesis at depth 0 ends the
        // list, while the one in "REFERENCES reads (seq)" only goes from 1 back to 0. What follows
        // the list, such as WITHOUT ROWID, is never read.
        if (c == ')' && depth-- == 0) break;
        // The comma within "PRIMARY KEY (read_seq, well)" is at depth 1, so that constraint stays
        // one part.
        if (c == ',' && depth == 0) {
            parts.push_back(part);
            part.clear();
            continue;
        }
        part += c;
    }
    // No comma follows the last definition, so it is added here.
    parts.push_back(part);
    return parts;
}

}  // namespace

// Replays the steps up to the given version as text and collects each table's column names in
// lower case. Only CREATE TABLE and ALTER TABLE with ADD COLUMN count; indexes, inserts and
// updates change no columns and are passed over. For SQLite at version 2, reads ends with search,
// and outbox has its first four columns.
TableColumns columnsAt(const std::vector<Migration>& steps, int version) {
    TableColumns tables;
    for (const Migration& step : steps) {
        if (step.version > version) break;
        for (const std::string& statement : step.statements) {
            size_t at = 0;
            const std::string first = lowerWord(statement, at);
            const std::string second = lowerWord(statement, at);
            if (first == "create" && second == "table") {
                const std::string table = lowerWord(statement, at);
                std::vector<std::string>& columns = tables[table];
                for (const std::string& definition : definitions(statement)) {
                    size_t p = 0;
                    const std::string name = lowerWord(definition, p);
                    // These words open a table constraint rather than a column. A column with one
                    // of these names would be left out of the expected columns.
                    if (name == "primary" || name == "unique" || name == "foreign" || name == "check" ||
                        name == "constraint" || name.empty())
                        continue;
                    columns.push_back(name);
                }
            } else if (first == "alter" && second == "table") {
                const std::string table = lowerWord(statement, at);
                // The calls run from left to right, each taking the next word, so the column's
                // name is what the following call reads. One column is taken per statement, which
                // is why each added column has an ALTER TABLE of its own.
                if (lowerWord(statement, at) == "add" && lowerWord(statement, at) == "column")
                    tables[table].push_back(lowerWord(statement, at));
            }
        }
    }
    return tables;
}

// Returns a sentence about the first table that does not fit, or an empty text. Tables found but
// not expected are ignored, and the order of columns does not matter. Names are compared exactly
// and the expected ones are lower case, so the found ones must be too.
std::string columnsProblem(const TableColumns& expected, const TableColumns& found, bool ahead) {
    for (const auto& [table, columns] : expected) {
        const auto there = found.find(table);
        if (there == found.end()) return "The table " + table + " is missing.";
        std::string missing;
        for (const std::string& column : columns)
            if (std::find(there->second.begin(), there->second.end(), column) == there->second.end())
                missing += (missing.empty() ? "" : ", ") + column;
        if (!missing.empty()) return "The table " + table + " lacks the columns " + missing + ".";
        // An archive ahead of this program may have gained columns from later steps, so unknown
        // ones are accepted there; the expected ones must still exist.
        if (ahead) continue;
        std::string unknown;
        for (const std::string& column : there->second)
            if (std::find(columns.begin(), columns.end(), column) == columns.end())
                unknown += (unknown.empty() ? "" : ", ") + column;
        if (!unknown.empty()) return "The table " + table + " has columns this program does not know: " + unknown + ".";
    }
    return {};
}

// Lets through new tables, new indexes and added columns that may be NULL, and reports the first
// statement of another form. Older programs do not name a new column when they insert, so it has
// to accept being left out.
std::string additiveProblem(const Migration& step) {
    for (const std::string& statement : step.statements) {
        std::string lower = statement;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (startsWith(lower, "create table ") || startsWith(lower, "create index ") ||
            startsWith(lower, "create unique index "))
            continue;
        // NOT NULL is refused anywhere in the statement, even with a default: the search column
        // added in version 2 would be reported.
        if (startsWith(lower, "alter table ") && lower.find(" add column ") != std::string::npos &&
            lower.find("not null") == std::string::npos)
            continue;
        // Quotes the statement as written, not the lower-case copy used for the comparison.
        return "Version " + std::to_string(step.version) + " does more than add: " + statement;
    }
    return {};
}

}  // namespace storage
