/*
 * Keeps reads, note changes and the outbox in one SQL database over one connection, opened when
 * first needed. When a server is set, a change is written in the same transaction as its outbox
 * rows, so neither is kept without the other. Outbox rows are handed out by seq and leave the
 * queue either by removal or by being set aside with a reason, which sendAgain() can clear. The
 * history queries share one filter condition and one row reader, so their bound values and column
 * order have to stay in step with the SQL text.
 */
#include "archive_qt/archive_sql.h"

#include <QSqlRecord>

#include "storage/history_query.h"
#include "storage/outbox_rules.h"
#include "core/uuid.h"

namespace archive_qt {

namespace {

// The order is kept because each value belongs to the question mark at the same place in the
// condition. A value that is not an integer is taken as a string, so a third type in SqlValue
// needs a branch here, or std::get throws.
QVariantList bound(const std::vector<storage::SqlValue>& values) {
    QVariantList list;
    for (const storage::SqlValue& v : values) {
        if (const auto* n = std::get_if<std::int64_t>(&v))
            list << QVariant(qint64(*n));
        else
            list << QVariant(QString::fromStdString(std::get<std::string>(v)));
    }
    return list;
}

// One row of a query that selected storage::kHistoryColumns.
void addHistoryRow(const QSqlQuery& query, storage::HistoryPage& page) {
    // Columns are read by position from 0, so kHistoryColumns must come first in the SELECT; extra
    // columns may only follow it.
    storage::HistoryKey key;
    page.rows.push_back(storage::historyRowOf([&](int column) { return qint64(query.value(column).toLongLong()); },
                                              [&](int column) { return query.value(column).toString().toStdString(); },
                                              key));
    // historyRowOf fills the key while it builds the row, so the key is added after it. keys[i]
    // then belongs to rows[i].
    page.keys.push_back(key);
}

// Wall clock time, used to stamp rows. Sending goes by seq instead, so a clock set back does not
// change the order.
qint64 nowMs() { return storage::toMs(std::chrono::system_clock::now()); }

// Puts (kind, item) pairs in the outbox, each once; the caller's transaction
// is left for the caller to end.
// `server` names the server they wait for (none: any).
storage::Fault queueItems(ArchiveDatabase& db, const QVariant& server,
                          std::initializer_list<std::pair<const char*, std::string>> items) {
    // A row turned away by a unique constraint is passed over without a fault, and the row already
    // there keeps its place and any refusal mark. A fault on a later pair leaves the earlier ones
    // inserted, so the caller has to roll back.
    for (const auto& [kind, item] : items) {
        QSqlQuery queue(db.database());
        if (storage::Fault fault = db.run(
                queue, QStringLiteral("INSERT OR IGNORE INTO outbox (kind, item_id, queued_ms, server) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(kind), QString::fromStdString(item), nowMs(), server});
            fault)
            return fault;
    }
    return {};
}

}  // namespace

// Without a key this is a typed null, stored as SQL NULL. The outbox queries take a NULL server as
// any server, so such rows go to whichever one is chosen later.
QVariant SqlArchive::serverValue() const {
    return serverKey_.empty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString::fromStdString(serverKey_));
}

SqlArchive::SqlArchive(ArchiveTarget target, bool queueForServer)
    : db_(std::move(target)), queueForServer_(queueForServer) {}

storage::Fault SqlArchive::open() { return db_.open(); }

// Called at the start of the public operations, so a file that could not be opened is tried again
// on the next call, with no restart needed.
storage::Fault SqlArchive::ensureOpen() { return db_.isOpen() ? storage::Fault{} : db_.open(); }

storage::Result<std::string> SqlArchive::store(const core::ReadOut& readOut, const storage::Provenance& provenance) {
    StoredRead read{readOut, provenance, ""};
    // The id has to exist before the insert, as the read and its outbox row both carry it.
    if (read.readOut.id.empty()) read.readOut.id = core::newUuid();
    const std::string& id = read.readOut.id;
    if (storage::Fault fault = ensureOpen(); fault) return {"", fault};
    if (storage::Fault fault = db_.begin(); fault) return {"", fault};
    storage::Result<bool> inserted = insertRead(db_, read);
    // Only a fault ends the store here; the bool is not looked at, and the id is queued either
    // way.
    if (!inserted.ok()) {
        db_.rollback();
        return {"", inserted.fault};
    }
    if (queueForServer_)
        if (storage::Fault fault = queueItems(db_, serverValue(), {{storage::kOutboxRead, id}}); fault) {
            // Undoes the read as well. Kept without its outbox row, it would look stored but would
            // not be waiting for the server.
            db_.rollback();
            return {"", fault};
        }
    if (storage::Fault fault = db_.commit(); fault) return {"", fault};
    return {id, {}};
}

storage::Result<storage::HistoryPage> SqlArchive::history(const storage::HistoryFilter& filter,
                                                          std::optional<storage::HistoryKey> after,
                                                          std::int64_t offset, int limit) {
    storage::HistoryPage page;
    if (storage::Fault fault = ensureOpen(); fault) return {page, fault};
    const storage::SqlCondition condition = storage::historyCondition(filter, after);
    QVariantList values = bound(condition.values);
    // A key already leaves out the rows before the page, so the offset counts only without one.
    // With pages of 100, the second page asked for by key and with offset 100 would otherwise
    // start at row 201 instead of 101.
    values << limit << qint64(after ? 0 : offset);
    QSqlQuery query(db_.database());
    query.setForwardOnly(true);
    // The three parts are filled in by one arg() call, which does not search inserted text again,
    // so a percent sign in the condition cannot be taken for a placeholder.
    const QString sql = QStringLiteral("SELECT %1 FROM reads%2%3 LIMIT ? OFFSET ?")
                            .arg(QLatin1String(storage::kHistoryColumns), QString::fromStdString(condition.where),
                                 QLatin1String(storage::kHistoryOrder));
    if (storage::Fault fault = db_.run(query, sql, values); fault) return {page, fault};
    while (query.next()) addHistoryRow(query, page);
    return {std::move(page), {}};
}

storage::Result<std::int64_t> SqlArchive::count(const storage::HistoryFilter& filter) {
    if (storage::Fault fault = ensureOpen(); fault) return {0, fault};
    // Built without a key, so the count covers the whole filter and not just what follows one
    // page.
    const storage::SqlCondition condition = storage::historyCondition(filter);
    QSqlQuery query(db_.database());
    if (storage::Fault fault = db_.run(query, QStringLiteral("SELECT count(*) FROM reads") +
                                                  QString::fromStdString(condition.where),
                                       bound(condition.values));
        fault)
        return {0, fault};
    return {query.next() ? query.value(0).toLongLong() : 0, {}};
}

storage::Result<std::vector<std::string>> SqlArchive::measurementFilters() {
    std::vector<std::string> filters;
    if (storage::Fault fault = ensureOpen(); fault) return {filters, fault};
    QSqlQuery query(db_.database());
    if (storage::Fault fault = db_.run(
            query, QStringLiteral("SELECT DISTINCT measurement_filter FROM reads WHERE measurement_filter <> '' "
                                  "ORDER BY measurement_filter"));
        fault)
        return {filters, fault};
    while (query.next()) filters.push_back(query.value(0).toString().toStdString());
    return {filters, {}};
}

storage::Result<StoredRead> SqlArchive::loadStored(const std::string& id) {
    if (storage::Fault fault = ensureOpen(); fault) return {{}, fault};
    return selectRead(db_, id);
}

storage::Result<core::ReadOut> SqlArchive::load(const std::string& id) {
    storage::Result<StoredRead> read = loadStored(id);
    // The note is kept beside the read in StoredRead, so it is copied in here. After a fault both
    // are empty defaults, and the fault is returned with them.
    read.value.readOut.note = read.value.note;
    return {std::move(read.value.readOut), read.fault};
}

storage::Fault SqlArchive::setNote(const std::string& id, const std::string& note,
                                   std::chrono::system_clock::time_point changed) {
    if (storage::Fault fault = ensureOpen(); fault) return fault;
    if (storage::Fault fault = db_.begin(); fault) return fault;
    // The change has an id of its own, so two changes to one note are two outbox items. Its time
    // is the caller's `changed`, not the time of writing.
    const NoteChange change{core::newUuid(), id, note, storage::toMs(changed)};
    if (storage::Fault fault = applyNoteChange(db_, change); fault) {
        db_.rollback();
        return fault;
    }
    // The read goes first, in case the server does not have it yet; the
    // server keeps a read it has as it is.
    if (queueForServer_)
        if (storage::Fault fault = queueItems(db_, serverValue(), {{storage::kOutboxRead, id}, {storage::kOutboxNote, change.id}});
            fault) {
            db_.rollback();
            return fault;
        }
    return db_.commit();
}

storage::Fault SqlArchive::setLayout(const std::string& id, const std::string& layout) {
    if (storage::Fault fault = ensureOpen(); fault) return fault;
    if (storage::Fault fault = db_.begin(); fault) return fault;
    if (storage::Fault fault = updateLayout(db_, id, layout); fault) {
        db_.rollback();
        return fault;
    }
    // The read first, in case the server does not have it yet.
    if (queueForServer_)
        if (storage::Fault fault = queueItems(db_, serverValue(), {{storage::kOutboxRead, id}, {storage::kOutboxLayout, id}}); fault) {
            db_.rollback();
            return fault;
        }
    return db_.commit();
}

storage::Result<std::int64_t> SqlArchive::pendingCount() {
    if (storage::Fault fault = ensureOpen(); fault) return {0, fault};
    // UNION drops repeated ids, so reads are counted, not outbox rows. A read waiting with two
    // note changes has three rows: the first SELECT gives its id once, the second gives it twice,
    // and the count is 1. Without a server key the server test lets all rows through.
    QSqlQuery query(db_.database());
    // Reads with anything waiting: the read itself or a change of its note.
    if (storage::Fault fault = db_.run(
            query,
            QStringLiteral("SELECT count(*) FROM (SELECT item_id FROM outbox WHERE kind IN ('read', 'layout') AND refused IS NULL "
                           "AND (server IS NULL OR ? = '' OR server = ?) UNION SELECT n.read_id FROM outbox o JOIN "
                           "note_changes n ON o.kind = 'note' AND n.id = o.item_id WHERE o.refused IS NULL AND "
                           "(o.server IS NULL OR ? = '' OR o.server = ?))"),
            QVariantList(4, QString::fromStdString(serverKey_)));
        fault)
        return {0, fault};
    return {query.next() ? query.value(0).toLongLong() : 0, {}};
}

storage::Result<std::vector<OutboxItem>> SqlArchive::outbox(int limit) {
    std::vector<OutboxItem> items;
    if (storage::Fault fault = ensureOpen(); fault) return {items, fault};
    QSqlQuery query(db_.database());
    // Order matters to the receiver: a read queued before its note or layout is handed out before
    // it. Rows that were set aside or wait for another server are passed over, so they do not
    // block the rest.
    if (storage::Fault fault =
            db_.run(query, QStringLiteral("SELECT seq, kind, item_id FROM outbox WHERE refused IS NULL AND "
                                                 "(server IS NULL OR ? = '' OR server = ?) ORDER BY seq LIMIT ?"), {QString::fromStdString(serverKey_), QString::fromStdString(serverKey_), limit});
        fault)
        return {items, fault};
    while (query.next())
        items.push_back(
            {query.value(0).toLongLong(), query.value(1).toString().toStdString(), query.value(2).toString().toStdString()});
    return {items, {}};
}

storage::Fault SqlArchive::setAside(std::int64_t seq, const std::string& reason) {
    if (storage::Fault fault = ensureOpen(); fault) return fault;
    QSqlQuery query(db_.database());
    // `refused` is both mark and reason: NULL means the item still waits. An empty reason is
    // replaced by a word so there is something to show. The row itself stays in the outbox.
    return db_.run(query, QStringLiteral("UPDATE outbox SET refused = ?, refused_ms = ? WHERE seq = ?"),
                   {QString::fromStdString(reason.empty() ? std::string("refused") : reason), nowMs(), qint64(seq)});
}

storage::Result<std::vector<SetAsideItem>> SqlArchive::setAsideItems() {
    std::vector<SetAsideItem> items;
    if (storage::Fault fault = ensureOpen(); fault) return {items, fault};
    QSqlQuery query(db_.database());
    // A note's item_id names the change, so the join finds the read it belongs to. Reads and
    // layouts have no match there, and COALESCE falls back to their item_id, which already is the
    // read's.
    if (storage::Fault fault = db_.run(
            query,
            QStringLiteral("SELECT o.seq, o.kind, COALESCE(n.read_id, o.item_id), o.refused, COALESCE(o.refused_ms, 0) "
                           "FROM outbox o LEFT JOIN note_changes n ON o.kind = 'note' AND n.id = o.item_id "
                           "WHERE o.refused IS NOT NULL AND (o.server IS NULL OR ? = '' OR o.server = ?) ORDER BY o.seq"),
            QVariantList(2, QString::fromStdString(serverKey_)));
        fault)
        return {items, fault};
    while (query.next())
        items.push_back({query.value(0).toLongLong(), query.value(1).toString().toStdString(),
                         query.value(2).toString().toStdString(), query.value(3).toString().toStdString(),
                         query.value(4).toLongLong()});
    return {items, {}};
}

// The row keeps its seq, so an item sent again goes ahead of those queued after it.
storage::Fault SqlArchive::sendAgain(const std::vector<std::int64_t>& seqs) {
    return forEachItem(seqs, QStringLiteral("UPDATE outbox SET refused = NULL, refused_ms = NULL WHERE seq = ?"));
}

storage::Fault SqlArchive::removeFromOutbox(const std::vector<std::int64_t>& seqs) {
    return forEachItem(seqs, QStringLiteral("DELETE FROM outbox WHERE seq = ?"));
}

// `sql` takes one value, the seq. The list is handled as a whole: if the third of five fails, the
// first two are undone. A seq that no longer exists changes nothing and is no fault.
storage::Fault SqlArchive::forEachItem(const std::vector<std::int64_t>& seqs, const QString& sql) {
    if (seqs.empty()) return {};
    if (storage::Fault fault = ensureOpen(); fault) return fault;
    if (storage::Fault fault = db_.begin(); fault) return fault;
    for (std::int64_t seq : seqs) {
        QSqlQuery query(db_.database());
        if (storage::Fault fault = db_.run(query, sql, {qint64(seq)}); fault) {
            db_.rollback();
            return fault;
        }
    }
    return db_.commit();
}

storage::Result<std::pair<std::int64_t, storage::HistoryPage>> SqlArchive::countedHistory(
    const storage::HistoryFilter& filter, int limit) {
    std::pair<std::int64_t, storage::HistoryPage> counted{0, {}};
    if (storage::Fault fault = ensureOpen(); fault) return {counted, fault};
    const storage::SqlCondition condition = storage::historyCondition(filter);
    QVariantList values = bound(condition.values);
    // The limit is bound last, as its question mark follows those of the condition.
    values << limit;
    QSqlQuery query(db_.database());
    query.setForwardOnly(true);
    // "+ 0": the same order, which the planner then takes from a sort of
    // the matches, not from the index.
    const QString sql = QStringLiteral("SELECT %1, count(*) OVER () FROM reads%2 ORDER BY arrived_ms + 0 DESC, seq DESC LIMIT ?")
                            .arg(QLatin1String(storage::kHistoryColumns), QString::fromStdString(condition.where));
    if (storage::Fault fault = db_.run(query, sql, values); fault) return {counted, fault};
    // The total is the last column, found from the record so that kHistoryColumns may grow. The
    // window count is taken before LIMIT: with 250 matches and a limit of 100, each of the 100
    // rows carries 250. With no rows returned the total stays 0.
    const int countColumn = query.record().count() - 1;
    while (query.next()) {
        counted.first = query.value(countColumn).toLongLong();
        addHistoryRow(query, counted.second);
    }
    return {std::move(counted), {}};
}

storage::Result<storage::HistoryChoices> SqlArchive::historyChoices() {
    storage::HistoryChoices choices;
    if (storage::Fault fault = ensureOpen(); fault) return {choices, fault};
    // The pointers lead into `choices`, which therefore must not be moved before the loop is done.
    // A column name cannot be bound as a value, so the names put into the SQL are these fixed
    // ones.
    const std::pair<const char*, std::vector<std::string>*> columns[] = {
        {"measurement_filter", &choices.measurementFilters},
        {"host", &choices.hosts},
        {"login", &choices.logins},
        {"reader_name", &choices.readerNames},
        {"stable_name", &choices.stableNames}};
    for (const auto& [column, values] : columns) {
        QSqlQuery query(db_.database());
        query.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT DISTINCT %1 FROM reads WHERE %1 <> '' ORDER BY %1").arg(QLatin1String(column));
        // The lists filled before the fault are returned with it, so a caller has to look at the
        // fault before taking an empty list as no choices.
        if (storage::Fault fault = db_.run(query, sql); fault) return {choices, fault};
        while (query.next()) values->push_back(query.value(0).toString().toStdString());
    }
    return {std::move(choices), {}};
}

storage::Result<storage::HistoryPage> SqlArchive::waitingHistory(const storage::HistoryFilter& filter, int limit) {
    storage::HistoryPage page;
    if (storage::Fault fault = ensureOpen(); fault) return {page, fault};
    const storage::SqlCondition condition = storage::historyCondition(filter);
    // Reads with anything waiting for this server: the read, its layout or a note change.
    const QString waiting = QStringLiteral(
        "id IN (SELECT item_id FROM outbox WHERE kind IN ('read', 'layout') AND refused IS NULL AND "
        "(server IS NULL OR ? = '' OR server = ?) UNION SELECT n.read_id FROM outbox o JOIN note_changes n ON "
        "o.kind = 'note' AND n.id = o.item_id WHERE o.refused IS NULL AND (o.server IS NULL OR ? = '' OR o.server = ?))");
    QVariantList values = bound(condition.values);
    // The order follows the question marks: the filter's values, the key for each of its four
    // marks in `waiting`, then the limit.
    values << QVariantList(4, QString::fromStdString(serverKey_)) << limit;
    QSqlQuery query(db_.database());
    query.setForwardOnly(true);
    // The condition is either empty or brings its own WHERE. It is joined without brackets, so an
    // OR at its top level would let reads past the waiting test.
    const QString where = condition.where.empty() ? QStringLiteral(" WHERE ") + waiting
                                                  : QString::fromStdString(condition.where) + QStringLiteral(" AND ") + waiting;
    const QString sql = QStringLiteral("SELECT %1 FROM reads%2%3 LIMIT ?")
                            .arg(QLatin1String(storage::kHistoryColumns), where, QLatin1String(storage::kHistoryOrder));
    if (storage::Fault fault = db_.run(query, sql, values); fault) return {page, fault};
    while (query.next()) addHistoryRow(query, page);
    // Each row has passed the waiting test in the query, so the flag needs no second look at the
    // outbox.
    for (storage::HistoryRow& row : page.rows) row.waiting = true;
    return {std::move(page), {}};
}

storage::Result<std::vector<std::string>> SqlArchive::presentIds(const std::vector<std::string>& ids,
                                                                  const char* table) {
    if (storage::Fault fault = ensureOpen(); fault) return {{}, fault};
    return idsPresent(db_, ids, table);
}

storage::Result<std::vector<std::string>> SqlArchive::idsKept(const char* table, std::int64_t offset, int limit) {
    std::vector<std::string> ids;
    if (storage::Fault fault = ensureOpen(); fault) return {ids, fault};
    QSqlQuery query(db_.database());
    query.setForwardOnly(true);
    // Compared as strings, since == on two char pointers would compare addresses. Any name other
    // than "reads" selects note_changes, and the argument itself does not enter the SQL.
    const bool reads = std::string(table) == "reads";
    // Paging by offset needs a fixed order: with a limit of 500, offsets 0 and 500 give rows 1 to
    // 500 and 501 to 1000 as long as the table does not change. Two note changes can share a time,
    // so the id settles their order.
    const QString sql = QStringLiteral("SELECT id FROM %1 ORDER BY %2 LIMIT ? OFFSET ?")
                            .arg(QLatin1String(reads ? "reads" : "note_changes"),
                                 QLatin1String(reads ? "seq" : "changed_ms, id"));
    if (storage::Fault fault = db_.run(query, sql, {limit, qint64(offset)}); fault) return {ids, fault};
    while (query.next()) ids.push_back(query.value(0).toString().toStdString());
    return {ids, {}};
}

// For notes the ids are those of the changes, not of the reads, as the outbox queries join on
// them. The ids are queued in one transaction, in the order given, and unlike store() this does
// not ask whether queueing is switched on.
storage::Fault SqlArchive::queue(const char* kind, const std::vector<std::string>& ids) {
    if (ids.empty()) return {};
    if (storage::Fault fault = ensureOpen(); fault) return fault;
    if (storage::Fault fault = db_.begin(); fault) return fault;
    for (const std::string& id : ids)
        if (storage::Fault fault = queueItems(db_, serverValue(), {{kind, id}}); fault) {
            db_.rollback();
            return fault;
        }
    return db_.commit();
}

}  // namespace archive_qt
