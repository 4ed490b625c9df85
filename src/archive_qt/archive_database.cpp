/*
 * Holds one named Qt SQL connection, to a SQLite file or a PostgreSQL server, and brings the
 * archive's tables on it to the version the program knows. open() connects, sets up the session
 * and then migrates; a fault at either stage closes the connection again, so a successful open()
 * means both are done. Statements with values go through run(), which turns Qt's errors into
 * storage faults and holds failed server statements until their transaction ends. Callers that
 * write put begin() before their statements and end with commit() or, after a fault, rollback().
 */
#include "archive_qt/archive_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <libpq-fe.h>

namespace archive_qt {

namespace {
QString nextConnectionName() {
    // Qt keeps its connections in one table for the whole process, and adding a name twice
    // replaces the earlier connection. The atomic counter keeps names apart across threads;
    // fetch_add returns the old value, so the first is platereader-archive-0.
    static std::atomic<int> counter{0};
    return QStringLiteral("platereader-archive-%1").arg(counter.fetch_add(1));
}
}  // namespace

ArchiveDatabase::ArchiveDatabase(ArchiveTarget target)
    : target_(std::move(target)), connectionName_(nextConnectionName()) {}

// close() drops the held queries and its own QSqlDatabase copy before removeDatabase(), which must
// not run while something still uses the connection. Copies taken from database(), and queries
// made on them, have to be gone by then too.
ArchiveDatabase::~ArchiveDatabase() {
    close();
    QSqlDatabase::removeDatabase(connectionName_);
}

// The false keeps Qt from opening the connection on a mere lookup; opening is left to
// openConnection().
QSqlDatabase ArchiveDatabase::database() const { return QSqlDatabase::database(connectionName_, false); }

int ArchiveDatabase::socket() const {
    if (target_.dialect != storage::Dialect::Postgres || !isOpen()) return -1;
    // Qt's PostgreSQL driver hands out libpq's connection (a pg_conn*).
    const QVariant handle = database().driver()->handle();
    // The variant holds a pointer to libpq's struct and constData() points at that pointer, hence
    // the double indirection below. The cast relies on the type name checked here.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0) return -1;
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    if (!connection) return -1;
    // libpq is in the process once the driver is (it links it); the program
    // itself does not link it, so that a program without a server never
    // loads it and the TLS, Kerberos and LDAP libraries it brings.
    using SocketOf = int (*)(const PGconn*);
    // Looked up once per process, on the first call that has an open server connection, when the
    // driver has already loaded libpq. A null result is kept as well, and socket() then gives -1.
    static const SocketOf socketOf = [] {
        void* library = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
        return library ? reinterpret_cast<SocketOf>(::dlsym(library, "PQsocket")) : nullptr;
    }();
    return socketOf ? socketOf(connection) : -1;
}

bool ArchiveDatabase::isOpen() const { return QSqlDatabase::contains(connectionName_) && database().isOpen(); }

void ArchiveDatabase::close() {
    // The held queries belong to this connection and have to go before it closes. The name stays
    // registered, so a later open() sets up the same connection again.
    failed_.clear();
    if (!QSqlDatabase::contains(connectionName_)) return;
    QSqlDatabase db = database();
    if (db.isOpen()) db.close();
}

storage::Fault ArchiveDatabase::faultOf(const QSqlError& error) const {
    const std::string detail = error.text().toStdString();
    if (target_.dialect == storage::Dialect::Postgres)
        return storage::faultFromPostgres(error.nativeErrorCode().toStdString(), detail);
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // An error without a number, such as one raised by Qt itself, cannot be sorted by SQLite's
    // codes and keeps just its text.
    if (!ok) return {storage::FaultKind::Other, detail};
    return storage::faultFromSqlite(code, detail);
}

storage::Fault ArchiveDatabase::run(QSqlQuery& query, const QString& sql, std::initializer_list<QVariant> values) {
    return run(query, sql, QVariantList(values));
}

storage::Fault ArchiveDatabase::run(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    // The server cannot prepare table changes; statements without values
    // run directly.
    if (values.isEmpty()) return query.exec(sql) ? storage::Fault{} : faultOf(query.lastError());
    if (!query.prepare(sql)) return faultOf(query.lastError());
    // Values match the ? marks by position, counted from 0, so their order must follow the SQL.
    // After success the query stands before its first row; callers reach it with next().
    for (qsizetype i = 0; i < values.size(); ++i) query.bindValue(static_cast<int>(i), values[i]);
    if (!query.exec()) {
        // QSqlQuery copies share one result, so the copy kept below holds the server's statement
        // even after the caller's query is gone.
        const storage::Fault fault = faultOf(query.lastError());
        // The server frees a prepared statement only outside a failed
        // transaction: the statement is kept until the transaction ends.
        if (target_.dialect == storage::Dialect::Postgres) failed_.push_back(query);
        return fault;
    }
    return {};
}

storage::Fault ArchiveDatabase::begin() {
    failed_.clear();
    QSqlQuery query(database());
    // With BEGIN IMMEDIATE a wait for another writer happens here, under the busy timeout. A plain
    // BEGIN would take SQLite's write lock at the first write, where a transaction that has
    // already read can fail without waiting.
    const QString sql =
        target_.dialect == storage::Dialect::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    if (!query.exec(sql)) return faultOf(query.lastError());
    return {};
}

storage::Fault ArchiveDatabase::commit() {
    QSqlQuery query(database());
    // After a failed statement PostgreSQL answers COMMIT by rolling back without an error. Callers
    // must therefore go to rollback() on a fault and not come here.
    if (!query.exec(QStringLiteral("COMMIT"))) {
        storage::Fault fault = faultOf(query.lastError());
        rollback();
        return fault;
    }
    return {};
}

void ArchiveDatabase::rollback() {
    QSqlQuery query(database());
    // The result is ignored, as there is nothing further to undo if this fails. The held
    // statements are cleared afterwards, once the failed transaction is over and the server can
    // free them.
    query.exec(QStringLiteral("ROLLBACK"));
    failed_.clear();
}

storage::Fault ArchiveDatabase::openConnection() {
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? database()
                          : QSqlDatabase::addDatabase(target_.dialect == storage::Dialect::Sqlite ? "QSQLITE" : "QPSQL",
                                                      connectionName_);
    if (!db.isValid()) return {storage::FaultKind::Other, "The Qt SQL driver for the archive is not installed."};
    if (target_.dialect == storage::Dialect::Sqlite) {
        const QFileInfo file(target_.path);
        const QString folder = file.absolutePath();
        // SQLite creates a missing file but not a missing folder. A folder made here is limited to
        // its owner; one that was there keeps its permissions.
        if (!QFileInfo::exists(folder)) {
            if (!QDir().mkpath(folder))
                return {storage::FaultKind::NotWritable, "Cannot create the folder " + folder.toStdString()};
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        db.setDatabaseName(target_.path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(target_.busyTimeoutMs));
    } else {
        // Qt quotes each of these for libpq; the password is left to libpq
        // (~/.pgpass, PGPASSWORD, PGPASSFILE).
        db.setHostName(QString::fromStdString(target_.server.host));
        db.setPort(target_.server.port);
        db.setDatabaseName(QString::fromStdString(target_.server.database));
        db.setUserName(QString::fromStdString(target_.server.user));
        // A server that vanishes without closing the line is noticed by
        // the keepalives; one that stalls, by the statement timeout below.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives_idle=15;keepalives_interval=5;"
                                            "keepalives_count=3")
                                 .arg(target_.connectTimeoutSeconds));
    }
    if (!db.open()) {
        storage::Fault fault = faultOf(db.lastError());
        // An unexplained failure to open the file is reported as NotWritable; kinds that faultOf()
        // recognised stay as they are.
        if (target_.dialect == storage::Dialect::Sqlite && fault.kind == storage::FaultKind::Other)
            fault.kind = storage::FaultKind::NotWritable;
        return fault;
    }
    if (target_.dialect == storage::Dialect::Postgres) {
        if (connected_) connected_(socket());
        QSqlQuery query(db);
        // The limit is in milliseconds, so 30 s for one statement. That is about as long as the
        // keepalives take to give up a dead line: 15 s idle, then 3 probes 5 s apart.
        if (!query.exec(QStringLiteral("SET statement_timeout = 30000"))) return faultOf(query.lastError());
    }
    if (target_.dialect == storage::Dialect::Sqlite) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL"))) return faultOf(query.lastError());
        if (!query.exec(QStringLiteral("PRAGMA foreign_keys=ON"))) return faultOf(query.lastError());
    }
    return {};
}

// The target's steps are borrowed: the vector must outlive this object.
const std::vector<storage::Migration>& ArchiveDatabase::steps() const {
    return target_.steps ? *target_.steps : storage::migrations(target_.dialect);
}

storage::Result<std::vector<std::string>> ArchiveDatabase::columnsOf(const std::string& table) {
    std::vector<std::string> columns;
    QSqlQuery query(database());
    const QString sql = target_.dialect == storage::Dialect::Sqlite
                            ? QStringLiteral("SELECT name FROM pragma_table_info(?)")
                            : QStringLiteral("SELECT column_name FROM information_schema.columns "
                                             "WHERE table_schema = current_schema() AND table_name = ?");
    if (storage::Fault fault = run(query, sql, {QString::fromStdString(table)}); fault) return {columns, fault};
    while (query.next()) columns.push_back(query.value(0).toString().toLower().toStdString());
    return {columns, {}};
}

storage::Fault ArchiveDatabase::checkTables(const storage::SchemaState& found, bool ahead) {
    // Takes the last step as the newest version. If that is 5, an archive at 3 is compared with
    // the columns of version 3, one at 7 with those of 5, and an empty database with those of 5,
    // none of whose tables may exist yet.
    const int known = steps().empty() ? 0 : steps().back().version;
    // An empty database may hold no table of the archive's names; an
    // archive, the columns of the version it says it has (or, when ahead,
    // at least those this program writes).
    const storage::TableColumns expected =
        storage::columnsAt(steps(), found.version == 0 ? known : std::min(found.version, known));
    storage::TableColumns there;
    for (const auto& [table, columns] : expected) {
        const auto present = columnsOf(table);
        if (!present.ok()) return present.fault;
        if (!present.value.empty()) there[table] = present.value;
    }
    std::string problem;
    if (found.version == 0) {
        if (!there.empty()) problem = "The database already holds a table " + there.begin()->first + ".";
    } else {
        problem = storage::columnsProblem(expected, there, ahead);
    }
    if (problem.empty()) return {};
    return {storage::FaultKind::ForeignTables, problem};
}

// Asks first whether schema_info exists, because selecting from a missing table is an error, and
// on PostgreSQL that error would spoil the transaction in which migrate() calls this a second
// time.
storage::Result<storage::SchemaState> ArchiveDatabase::schemaVersion() {
    QSqlQuery query(database());
    const QString probe = target_.dialect == storage::Dialect::Sqlite
                              ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'schema_info'")
                              : QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'schema_info' "
                                               "AND schemaname = current_schema()");
    if (storage::Fault fault = run(query, probe); fault) return {{}, fault};
    if (!query.next()) return {{}, {storage::FaultKind::Other, "The archive's tables cannot be listed."}};
    if (query.value(0).toInt() == 0) {
        // A SQLite file belongs to the archive alone, so other content means a foreign file. A
        // server schema may hold other tables; there checkTables() refuses just those with the
        // archive's names.
        if (target_.dialect == storage::Dialect::Sqlite) {
            QSqlQuery others(database());
            if (storage::Fault fault = run(others, QStringLiteral("SELECT count(*) FROM sqlite_master")); fault)
                return {{}, fault};
            if (others.next() && others.value(0).toInt() > 0)
                return {{}, {storage::FaultKind::Damaged, "The file holds a database that is not an archive."}};
        }
        return {{}, {}};
    }
    QSqlQuery version(database());
    if (storage::Fault fault = run(version, QStringLiteral("SELECT version FROM schema_info")); fault)
        return {{}, fault};
    // A table without its row is a fault and not version 0, which would have migrate() set the
    // archive up as if it were new.
    if (!version.next()) return {{}, {storage::FaultKind::Damaged, "The archive's version is missing."}};
    storage::SchemaState state;
    state.version = version.value(0).toInt();
    // Earlier versions are not asked for oldest_writer; migrate() likewise writes it only from
    // this version on.
    if (state.version >= storage::kOldestWriterSince) {
        QSqlQuery oldest(database());
        if (storage::Fault fault = run(oldest, QStringLiteral("SELECT oldest_writer FROM schema_info")); fault)
            return {{}, fault};
        if (oldest.next() && !oldest.value(0).isNull()) state.oldestWriter = oldest.value(0).toInt();
    }
    return {state, {}};
}

// Plans twice. The first look takes no lock and usually ends the work; the second repeats the
// version, plan and table checks inside a write transaction, because another program may have
// changed the archive in between. Only the second plan is carried out.
storage::Fault ArchiveDatabase::migrate() {
    {
        // Most opens find the archive current and need no write lock.
        const storage::Result<storage::SchemaState> found = schemaVersion();
        if (!found.ok()) return found.fault;
        const storage::MigrationPlan plan = storage::planMigrations(found.value, steps());
        if (plan.fault) return plan.fault;
        // Nothing is changed in tables that are not this program's archive.
        // On a server another program may have set the tables up between the
        // look at the version and the look at the tables: an empty server
        // that seems to hold tables is looked at again under the lock below.
        const storage::Fault tables = checkTables(found.value, plan.ahead);
        const bool lookAgain =
            tables && found.value.version == 0 && target_.dialect == storage::Dialect::Postgres;
        if (tables && !lookAgain) return tables;
        if (!lookAgain) {
            ahead_ = plan.ahead;
            if (target_.dialect == storage::Dialect::Sqlite) {
                // Only now that the file is known to be an archive (or empty)
                // is its journal changed.
                QSqlQuery wal(database());
                // SQLite cannot switch to WAL inside a transaction, so this has to come before
                // begin().
                if (!wal.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) return faultOf(wal.lastError());
            }
            if (plan.steps.empty()) return {};
        }
    }
    if (storage::Fault fault = begin(); fault) return fault;
    auto fail = [this](storage::Fault fault) {
        rollback();
        return fault;
    };
    if (target_.dialect == storage::Dialect::Postgres) {
        // Several readers may set up the same server at once.
        QSqlQuery lock(database());
        // The lock ends with the transaction, at commit or rollback, so there is no unlock.
        // Programs hold each other off only while they use the same key. SQLite needs no such lock
        // after BEGIN IMMEDIATE.
        if (storage::Fault fault = run(lock, QStringLiteral("SELECT pg_advisory_xact_lock(7274700013)")); fault)
            return fail(fault);
    }
    // If two programs find an empty server, the second waits at the lock until the first has
    // committed, then reads the new version here and has no steps left to run.
    const storage::Result<storage::SchemaState> found = schemaVersion();
    if (!found.ok()) return fail(found.fault);
    const storage::MigrationPlan plan = storage::planMigrations(found.value, steps());
    if (plan.fault) return fail(plan.fault);
    if (storage::Fault fault = checkTables(found.value, plan.ahead); fault) return fail(fault);
    ahead_ = plan.ahead;
    // The steps share one transaction, so a fault in the third also undoes the first two and the
    // archive keeps its old version.
    for (const storage::Migration& step : plan.steps) {
        for (const std::string& statement : step.statements) {
            QSqlQuery query(database());
            if (storage::Fault fault = run(query, QString::fromStdString(statement)); fault) return fail(fault);
        }
        QSqlQuery version(database());
        // An UPDATE changes nothing when the table has no row, so the steps' own statements must
        // have inserted one by now.
        if (storage::Fault fault = run(version, QStringLiteral("UPDATE schema_info SET version = ?"), {step.version});
            fault)
            return fail(fault);
        if (step.version >= storage::kOldestWriterSince) {
            QSqlQuery oldest(database());
            if (storage::Fault fault =
                    run(oldest, QStringLiteral("UPDATE schema_info SET oldest_writer = ?"), {step.oldestWriter});
                fault)
                return fail(fault);
        }
    }
    // Nothing was written; the rollback just ends the transaction and lets go of the lock.
    if (plan.steps.empty()) {
        rollback();
        return {};
    }
    return commit();
}

storage::Fault ArchiveDatabase::open() {
    if (isOpen()) return {};
    storage::Fault fault = openConnection();
    if (!fault) fault = migrate();
    // Covers faults after the connection was made too. Otherwise isOpen() would be true and the
    // next open() would return early, with the tables unchecked.
    if (fault) close();
    return fault;
}

}  // namespace archive_qt
