/*
 * Fills an archive file with a large number of made-up reads, quickly, by letting SQLite generate
 * the rows itself. The archive is opened first so that its tables exist, then its own connection
 * runs the inserts in one transaction: the reads, their search text, and the wells if asked for.
 * The values follow from the row's number, so the same count gives the same data each time.
 */
#include "support/archive_filler.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

#include "archive_qt/archive_sql.h"

namespace testing_support {

bool fillArchive(const QString& path, int count, bool wells) {
    archive_qt::ArchiveTarget target;
    target.path = path;
    archive_qt::SqlArchive archive(target, false);
    if (archive.open()) return false;
    QSqlDatabase db = archive.database().database();
    QSqlQuery query(db);
    auto exec = [&](const QString& sql) {
        if (query.exec(sql)) return true;
        std::fprintf(stderr, "fillArchive: %s\n", qPrintable(query.lastError().text()));
        return false;
    };
    // Takes the write lock at once, so another writer is met here and not halfway through the
    // inserts.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE"))) return false;
    // Reads lie one minute apart, each started 41 seconds before it arrived. The remainders of i
    // vary the rest: read 12 has filter 405, no reference, 5 seconds of medium shaking and port
    // ttyUSB0, read 30 gets the note "Plate 30", and read 97 is the first one marked failed.
    const QString reads = QStringLiteral(
        "INSERT INTO reads (id, source, failed, measurement_filter, reference_filter, shake_mode, shake_seconds,"
        " started_ms, arrived_ms, utc_offset_s, port, stable_name, raw, date_label, filter_label, reference_label,"
        " series_id, cycle, elapsed_s, program_version, login, host, note)"
        " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        " SELECT printf('%08x-0000-4000-8000-%012x', i, i), 'reader', i % 97 = 0,"
        " CASE i % 3 WHEN 0 THEN '405' WHEN 1 THEN '450' ELSE '620' END,"
        " CASE i % 2 WHEN 0 THEN '' ELSE '690' END,"
        " CASE i % 4 WHEN 0 THEN 'medium' ELSE '' END, CASE i % 4 WHEN 0 THEN 5 ELSE 0 END,"
        " %2 + i * 60000 - 41000, %2 + i * 60000, 0, 'ttyUSB' || (i % 2), 'usb-FTDI_FT232R-if00-port0',"
        " 'RNer00' || substr(printf('%.*c', 660, ' '), 1, 660),"
        " strftime('%Y-%m-%d %H:%M:%S ', (%2 + i * 60000) / 1000, 'unixepoch'),"
        " 'Filter: ' || CASE i % 3 WHEN 0 THEN '405' WHEN 1 THEN '450' ELSE '620' END,"
        " CASE i % 2 WHEN 0 THEN '' ELSE 'Reference: 690' END,"
        " '', 0, 0, '0.1', 'lab', 'bench',"
        " CASE i % 10 WHEN 0 THEN 'Plate ' || i ELSE '' END FROM n")
                              .arg(count)
                              .arg(kFillBaseMs);
    if (!exec(reads)) return false;
    // The same search text the program writes.
    if (!exec(QStringLiteral("UPDATE reads SET search = lower(date_label || ' | ' || measurement_filter || ' | ' ||"
                             " reference_filter || ' | ' || shake_mode || ' | ' || port || ' | ' || stable_name ||"
                             " ' | ' || note)")))
        return false;
    // Joining reads with w gives 96 wells for each read in the table. For seq 1, well 0 measures
    // 131, so its value is 0.131, and well 95 measures 9346 % 4000 = 1346. Dividing by 1000.0 and
    // not 1000 keeps the decimals.
    if (wells &&
        !exec(QStringLiteral("INSERT INTO wells (read_seq, well, measurement, reference, value, text)"
                             " WITH RECURSIVE w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < 95)"
                             " SELECT seq, k, (seq * 131 + k * 97) % 4000, (seq * 17 + k) % 900,"
                             " ((seq * 131 + k * 97) % 4000) / 1000.0,"
                             " printf('%6.3f', ((seq * 131 + k * 97) % 4000) / 1000.0) FROM reads, w")))
        return false;
    // Until this succeeds nothing is kept: a return further up leaves the transaction uncommitted.
    return exec(QStringLiteral("COMMIT"));
}

}  // namespace testing_support
