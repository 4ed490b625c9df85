/*
 * Copies a whole read between a StoredRead and the rows of reads and wells, and keeps notes as a
 * history in note_changes from which the read's current note is derived. The functions work on an
 * ArchiveDatabase that the caller has opened, and none of them begins or ends a transaction; the
 * writers that run several statements count on the caller's, so that a fault leaves no
 * half-written read. One column list serves both the insert and the select, which ties the order
 * of the bound values to the column numbers used when reading. The dialect matters mainly for
 * repeated ids, which the server skips.
 */
#include "archive_qt/archive_records.h"

#include <QStringList>

#include "storage/history_query.h"
#include "storage/raw_text.h"

namespace archive_qt {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// An empty optional becomes a typed NULL and not 0, so a measured 0 and a missing value stay
// apart; selectRead() tells them apart with isNull().
QVariant optionalInt(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}
QVariant optionalDouble(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
}

// The order is shared: insertRead() binds its values in it, and selectRead() reads by number with
// seq put in front. So id, first here, is result column 1, and raw_bytes, the 25th, is column 25.
// A column added in the middle shifts the numbers after it; one added at the end does not.
const char* kReadColumns =
    "id, source, failed, measurement_filter, reference_filter, shake_mode, shake_seconds, started_ms, arrived_ms, "
    "utc_offset_s, port, stable_name, raw, date_label, filter_label, reference_label, series_id, cycle, elapsed_s, "
    "program_version, login, host, note, search, raw_bytes, reader_name, layout";

}  // namespace

storage::Result<bool> insertRead(ArchiveDatabase& db, const StoredRead& read) {
    const core::ReadOut& r = read.readOut;
    const bool server = db.dialect() == storage::Dialect::Postgres;
    // Counts the names in the column list, 27 at present, and makes as many ? marks, so the two
    // cannot drift apart.
    static const QString placeholders = [] {
        const QStringList columns = QString::fromLatin1(kReadColumns).split(QLatin1Char(','));
        return QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    }();
    QString sql = QStringLiteral("INSERT INTO reads (%1) VALUES (%2)").arg(QLatin1String(kReadColumns), placeholders);
    if (server) sql += QStringLiteral(" ON CONFLICT (id) DO NOTHING RETURNING seq");
    // One value per name in kReadColumns, in the same order. The raw data goes in twice, as
    // escaped text and as exact bytes. Empty reader names and layouts are stored as NULL.
    const QVariantList values = {
        text(r.id),
        r.source == core::ReadOut::Source::Reader ? QStringLiteral("reader") : QStringLiteral("file"),
        server ? QVariant(r.failed) : QVariant(r.failed ? 1 : 0),
        text(r.measurementFilter),
        text(r.referenceFilter),
        text(r.shaking.mode),
        r.shaking.seconds,
        qint64(storage::toMs(r.started)),
        qint64(storage::toMs(r.arrived)),
        r.utcOffsetSeconds,
        text(r.port),
        text(r.stableName),
        text(storage::escapedRaw(r.raw)),
        text(r.dateLabel),
        text(r.filterLabel),
        text(r.referenceLabel),
        text(r.seriesId),
        r.cycle,
        r.elapsedSeconds,
        text(read.provenance.programVersion),
        text(read.provenance.login),
        text(read.provenance.host),
        text(read.note),
        text(storage::searchText(r, read.note)),
        QByteArray(r.raw.data(), static_cast<qsizetype>(r.raw.size())),
        r.readerName.empty() ? QVariant(QMetaType::fromType<QString>()) : text(r.readerName),
        r.layout.empty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text(r.layout)),
    };
    QSqlQuery insert(db.database());
    if (storage::Fault fault = db.run(insert, sql, values); fault) return {false, fault};
    qint64 seq = 0;
    if (server) {
        // On a conflict RETURNING gives no row. The wells are skipped too, as they were stored in
        // the same transaction as the read.
        if (!insert.next()) return {false, {}};   // the server has it already
        seq = insert.value(0).toLongLong();
    } else {
        // Taken before the wells are inserted, since SQLite reports the connection's latest
        // insert, which would then be a row of wells.
        seq = insert.lastInsertId().toLongLong();
    }
    QSqlQuery well(db.database());
    if (!well.prepare(QStringLiteral(
            "INSERT INTO wells (read_seq, well, measurement, reference, value, text) VALUES (?, ?, ?, ?, ?, ?)")))
        return {false, db.faultOf(well.lastError())};
    for (int i = 0; i < core::kWells; ++i) {
        const core::WellReading& w = r.wells[static_cast<size_t>(i)];
        // A well with nothing but a text still gets its row. For a well without a row selectRead()
        // leaves the reading as it was constructed.
        if (!w.measurement && !w.reference && !w.value && w.text.empty()) continue;   // a failed read's empty wells
        well.bindValue(0, seq);
        well.bindValue(1, i);
        well.bindValue(2, optionalInt(w.measurement));
        well.bindValue(3, optionalInt(w.reference));
        well.bindValue(4, optionalDouble(w.value));
        well.bindValue(5, text(w.text));
        if (!well.exec()) return {false, db.faultOf(well.lastError())};
    }
    return {true, {}};
}

storage::Result<StoredRead> selectRead(ArchiveDatabase& db, const std::string& id) {
    StoredRead read;
    QSqlQuery query(db.database());
    if (storage::Fault fault =
            db.run(query, QStringLiteral("SELECT seq, %1 FROM reads WHERE id = ?").arg(QLatin1String(kReadColumns)),
                   {text(id)});
        fault)
        return {read, fault};
    if (!query.next()) return {read, {storage::FaultKind::NotFound, ""}};
    core::ReadOut& r = read.readOut;
    const qint64 seq = query.value(0).toLongLong();
    auto str = [&](int column) { return query.value(column).toString().toStdString(); };
    r.id = str(1);
    // Anything other than "file" is taken as a reader.
    r.source = str(2) == "file" ? core::ReadOut::Source::File : core::ReadOut::Source::Reader;
    r.failed = query.value(3).toBool();
    r.measurementFilter = str(4);
    r.referenceFilter = str(5);
    r.shaking.mode = str(6);
    r.shaking.seconds = query.value(7).toInt();
    r.started = storage::fromMs(query.value(8).toLongLong());
    r.arrived = storage::fromMs(query.value(9).toLongLong());
    r.utcOffsetSeconds = query.value(10).toInt();
    r.port = str(11);
    r.stableName = str(12);
    // This is the escaped form; the bytes in column 25, where there are any, replace it below.
    r.raw = str(13);
    r.dateLabel = str(14);
    r.filterLabel = str(15);
    r.referenceLabel = str(16);
    r.seriesId = str(17);
    r.cycle = query.value(18).toInt();
    r.elapsedSeconds = query.value(19).toDouble();
    read.provenance = {str(20), str(21), str(22)};
    // Column 24, search, is passed over: it is derived from the read and its note.
    read.note = str(23);
    // Reads archived before the bytes were kept have their text only.
    if (!query.value(25).isNull()) r.raw = query.value(25).toByteArray().toStdString();
    r.readerName = str(26);
    r.layout = str(27);
    // The values have been copied out, so the result can be released before the next query runs on
    // the connection.
    query.finish();

    QSqlQuery wells(db.database());
    if (storage::Fault fault = db.run(
            wells, QStringLiteral("SELECT well, measurement, reference, value, text FROM wells WHERE read_seq = ?"),
            {seq});
        fault)
        return {read, fault};
    while (wells.next()) {
        const int index = wells.value(0).toInt();
        // An index outside the plate would reach past the end of r.wells, so such a row is dropped
        // and the rest of the read still loads.
        if (index < 0 || index >= core::kWells) continue;
        core::WellReading& w = r.wells[static_cast<size_t>(index)];
        if (!wells.value(1).isNull()) w.measurement = wells.value(1).toInt();
        if (!wells.value(2).isNull()) w.reference = wells.value(2).toInt();
        if (!wells.value(3).isNull()) w.value = wells.value(3).toDouble();
        w.text = wells.value(4).toString().toStdString();
    }
    return {read, {}};
}

// Adds the change to the history first, then picks the latest from the whole history, and last
// rewrites the note and search text in reads. Applying a change twice on the server adds no row
// and ends with the same note.
storage::Fault applyNoteChange(ArchiveDatabase& db, const NoteChange& change) {
    const bool server = db.dialect() == storage::Dialect::Postgres;
    {
        QSqlQuery exists(db.database());
        if (storage::Fault fault = db.run(exists, QStringLiteral("SELECT 1 FROM reads WHERE id = ?"),
                                          {text(change.readId)});
            fault)
            return fault;
        if (!exists.next()) return {storage::FaultKind::NotFound, ""};
    }
    QSqlQuery keep(db.database());
    QString sql = QStringLiteral("INSERT INTO note_changes (id, read_id, note, changed_ms) VALUES (?, ?, ?, ?)");
    if (server) sql += QStringLiteral(" ON CONFLICT (id) DO NOTHING");
    if (storage::Fault fault = db.run(keep, sql, {text(change.id), text(change.readId), text(change.note),
                                                  qint64(change.changedMs)});
        fault)
        return fault;
    // The read's note is its latest change, whatever order changes arrive in.
    QSqlQuery latest(db.database());
    // With changes made at 1000 and 2000 ms, the note from 2000 stays even if the one from 1000
    // arrives last. For equal times the greater id decides, so the outcome does not depend on
    // arrival.
    if (storage::Fault fault = db.run(latest,
                                      QStringLiteral("SELECT note FROM note_changes WHERE read_id = ? "
                                                     "ORDER BY changed_ms DESC, id DESC LIMIT 1"),
                                      {text(change.readId)});
        fault)
        return fault;
    const QString note = latest.next() ? latest.value(0).toString() : text(change.note);
    latest.finish();
    QStringList columns;
    // The columns are selected in the order of SearchFields, so result column i fills field i; the
    // note has to be the last of them.
    for (const char* column : storage::kSearchColumns) columns << QLatin1String(column);
    QSqlQuery fields(db.database());
    if (storage::Fault fault = db.run(
            fields, QStringLiteral("SELECT %1 FROM reads WHERE id = ?").arg(columns.join(QStringLiteral(", "))),
            {text(change.readId)});
        fault)
        return fault;
    if (!fields.next()) return {storage::FaultKind::NotFound, ""};
    storage::SearchFields values;
    for (size_t i = 0; i < values.size(); ++i) values[i] = fields.value(int(i)).toString().toStdString();
    // The row still holds the old note at this point, so the value just read from it is replaced
    // before the search text is built.
    values.back() = note.toStdString();   // the note as it is now
    const std::string search = storage::searchText(values);
    fields.finish();
    QSqlQuery update(db.database());
    // Note and search text change in one statement, so a search cannot find a note that has been
    // replaced.
    return db.run(update, QStringLiteral("UPDATE reads SET note = ?, search = ? WHERE id = ?"),
                  {note, text(search), text(change.readId)});
}

storage::Fault updateLayout(ArchiveDatabase& db, const std::string& id, const std::string& layout) {
    QSqlQuery update(db.database());
    const QVariant value = layout.empty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text(layout));
    if (storage::Fault fault = db.run(update, QStringLiteral("UPDATE reads SET layout = ? WHERE id = ?"), {value, text(id)});
        fault)
        return fault;
    // Both databases count the rows matched, not those whose value differs. Storing the same
    // layout again therefore counts 1, and 0 means that no read has this id.
    if (update.numRowsAffected() == 0) return {storage::FaultKind::NotFound, ""};
    return {};
}

storage::Result<NoteChange> selectNoteChange(ArchiveDatabase& db, const std::string& id) {
    NoteChange change;
    QSqlQuery query(db.database());
    if (storage::Fault fault = db.run(
            query, QStringLiteral("SELECT id, read_id, note, changed_ms FROM note_changes WHERE id = ?"), {text(id)});
        fault)
        return {change, fault};
    if (!query.next()) return {change, {storage::FaultKind::NotFound, ""}};
    change = {query.value(0).toString().toStdString(), query.value(1).toString().toStdString(),
              query.value(2).toString().toStdString(), query.value(3).toLongLong()};
    return {change, {}};
}

// Builds one ? mark per id, and databases limit how many values a statement may bind, so long
// lists have to come in batches; ArchiveSender asks for at most 500. The ids found come back in no
// particular order.
storage::Result<std::vector<std::string>> idsPresent(ArchiveDatabase& db, const std::vector<std::string>& ids,
                                                     const char* table) {
    std::vector<std::string> present;
    // PostgreSQL rejects an empty IN (), so an empty list is answered without a query.
    if (ids.empty()) return {present, {}};
    QStringList marks;
    QVariantList values;
    for (const std::string& id : ids) {
        marks << QStringLiteral("?");
        values << QString::fromStdString(id);
    }
    QSqlQuery query(db.database());
    query.setForwardOnly(true);
    const bool reads = std::string(table) == "reads";
    // A table name cannot be bound as a value. It is chosen from two fixed names, and anything but
    // "reads" means note_changes.
    const QString sql = QStringLiteral("SELECT id FROM %1 WHERE id IN (%2)")
                            .arg(QLatin1String(reads ? "reads" : "note_changes"), marks.join(QLatin1Char(',')));
    if (storage::Fault fault = db.run(query, sql, values); fault) return {present, fault};
    while (query.next()) present.push_back(query.value(0).toString().toStdString());
    return {present, {}};
}

}  // namespace archive_qt
