#pragma once
// One connection to an archive database through Qt SQL: the embedded
// SQLite file, or a lab's PostgreSQL server. A connection belongs to the
// thread that opened it.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

#include "storage/archive_fault.h"
#include "storage/schema.h"
#include "storage/server_address.h"

namespace archive_qt {

struct ArchiveTarget {
    storage::Dialect dialect = storage::Dialect::Sqlite;
    QString path;                     // the SQLite file
    storage::ServerAddress server;    // the PostgreSQL server
    int busyTimeoutMs = 500;          // SQLite: how long to wait for another writer
    int connectTimeoutSeconds = 3;    // PostgreSQL: how long to wait for the server
    // The steps this program knows; none: the program's own. (Tests play
    // older and newer programs with fewer or more.)
    const std::vector<storage::Migration>* steps = nullptr;
};

class ArchiveDatabase {
public:
    explicit ArchiveDatabase(ArchiveTarget target);
    ~ArchiveDatabase();
    ArchiveDatabase(const ArchiveDatabase&) = delete;
    ArchiveDatabase& operator=(const ArchiveDatabase&) = delete;

    // Opens the connection and brings the tables to the program's version.
    storage::Fault open();
    void close();
    bool isOpen() const;

    // The open server connection's socket; -1 for none (and for SQLite).
    int socket() const;
    // Told the socket as soon as a server connection is made, before the
    // first statement on it.
    void onConnected(std::function<void(int socket)> hook) { connected_ = std::move(hook); }

    const ArchiveTarget& target() const { return target_; }
    storage::Dialect dialect() const { return target_.dialect; }
    QSqlDatabase database() const;

    // A transaction that writes: SQLite takes the write lock at once.
    storage::Fault begin();
    storage::Fault commit();
    void rollback();

    // Runs `sql` with `values` bound in order; the query is left on its
    // first row's position for reading.
    storage::Fault run(QSqlQuery& query, const QString& sql, std::initializer_list<QVariant> values = {});
    storage::Fault run(QSqlQuery& query, const QString& sql, const QVariantList& values);
    storage::Fault faultOf(const QSqlError& error) const;

    // The schema version found (0 for an empty database) and its oldest writer.
    storage::Result<storage::SchemaState> schemaVersion();
    // Whether the archive found is ahead of this program (which then writes
    // its own columns only); known once open.
    bool ahead() const { return ahead_; }
    const std::vector<storage::Migration>& steps() const;

private:
    storage::Fault openConnection();
    storage::Fault migrate();
    // Why the tables found are not this program's archive: a fault of kind
    // ForeignTables, or none.
    storage::Fault checkTables(const storage::SchemaState& found, bool ahead);
    storage::Result<std::vector<std::string>> columnsOf(const std::string& table);

    ArchiveTarget target_;
    QString connectionName_;
    std::function<void(int)> connected_;
    bool ahead_ = false;
    // Statements that failed on the server, freed once their transaction ends.
    std::vector<QSqlQuery> failed_;
};

}  // namespace archive_qt
