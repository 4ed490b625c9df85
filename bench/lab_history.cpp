// The lab's history on a PostgreSQL server: a server of the bench's own
// (as the tests start it) holding 100,000 reads of four PCs, then
//   - the History window over it: shown until the server's first rows are
//     drawn, and each filter (PC, user, reader, filter, text, date) from the
//     choice to the new rows drawn;
//   - `platereader-cli history --server` listing all of them, process start to exit.
//   lab_history_bench [--reads N] [--runs N] [--json FILE]
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "archive_qt/archive_sql.h"
#include "ui_qt/history/history_model.h"
#include "ui_qt/history/history_window.h"
#include "ui_qt/history/server_history.h"
#include "storage/postgres_server.h"
#include "support/archive_filler.h"

namespace {

// Takes the upper middle value when the count is even; with the default five runs it is the third
// smallest. An empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Fills the server's reads in one statement, as the program's would look:
// four PCs, two users, three readers; read i arrived a minute after i - 1.
bool fillServer(archive_qt::SqlArchive& server, int count) {
    // Runs on the connection the archive has already opened, so the archive must be open before
    // this is called.
    QSqlQuery query(server.database().database());
    // QString::arg replaces a percent sign directly followed by a digit, so each SQL modulo keeps
    // a space after its sign. The series is bigint because i * 60000 would overflow a 32-bit
    // integer from i = 35,792 on. Read 10, for example, gets filter 450, no reference filter, port
    // ttyUSB0, user ann, host pc-2, Reader 1 and the note "Plate 10".
    const QString sql = QStringLiteral(
        "INSERT INTO reads (id, source, failed, measurement_filter, reference_filter, shake_mode, shake_seconds,"
        " started_ms, arrived_ms, utc_offset_s, port, stable_name, raw, date_label, filter_label, reference_label,"
        " series_id, cycle, elapsed_s, program_version, login, host, note, search, reader_name)"
        " SELECT lpad(to_hex(i), 8, '0') || '-0000-4000-8000-' || lpad(to_hex(i), 12, '0'), 'reader', i % 97 = 0,"
        " (ARRAY['405','450','620'])[i % 3 + 1], CASE i % 2 WHEN 0 THEN '' ELSE '690' END,"
        " CASE i % 4 WHEN 0 THEN 'medium' ELSE '' END, CASE i % 4 WHEN 0 THEN 5 ELSE 0 END,"
        " %2 + i * 60000 - 41000, %2 + i * 60000, 0, 'ttyUSB' || (i % 2), 'usb-FTDI_FT232R-' || (i % 3) || '-if00',"
        " 'RN' || repeat(' ', 660), to_char(to_timestamp((%2 + i * 60000) / 1000.0), 'YYYY-MM-DD HH24:MI:SS '),"
        " 'Filter', '', '', 0, 0, '0.1', (ARRAY['ann','bea'])[i % 2 + 1], 'pc-' || (i % 4),"
        " CASE i % 10 WHEN 0 THEN 'Plate ' || i ELSE '' END, '', 'Reader ' || (i % 3)"
        " FROM generate_series(1::bigint, %1) AS i")
                            .arg(count)
                            .arg(testing_support::kFillBaseMs);
    // The order matters: the search text is put together from columns the insert has filled, and
    // the vacuum comes last to clear the row versions the update left dead and to give the planner
    // fresh statistics. VACUUM cannot run inside a transaction block, so it is a statement of its
    // own. The first failure skips the rest and its error is printed.
    if (!query.exec(sql) ||
        !query.exec(QStringLiteral("UPDATE reads SET search = lower(date_label || ' | ' || measurement_filter || ' | ' ||"
                                   " reference_filter || ' | ' || shake_mode || ' | ' || port || ' | ' || stable_name ||"
                                   " ' | ' || note)")) ||
        !query.exec(QStringLiteral("VACUUM ANALYZE reads"))) {
        std::fprintf(stderr, "lab_history_bench: %s\n", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// Runs the event loop until the model has the server's answer and the
// rows shown are filled, then draws the window.
void settle(ui_qt::HistoryWindow& window) {
    // Ends only once the model has stopped loading and its leading rows have ids. An answer with
    // no rows passes at once, as there is nothing to wait for.
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ui_qt::HistoryModel* m = window.model();
        if (m->loading()) continue;
        bool filled = true;
        // An empty id means the row has not been filled yet. Only the first 30 rows are looked at,
        // because waiting for all of them would measure more than what is shown. After the first
        // empty row the others are not asked.
        for (int r = 0; r < std::min(m->rowCount(), 30); ++r) filled = filled && !m->idAt(r).empty();
        if (filled) break;
    }
    // repaint() paints before it returns, so the drawing falls inside the caller's timing.
    window.repaint();
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before the QApplication is made, which is when the platform plugin is chosen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int reads = 100000;
    int runs = 5;
    QString jsonPath;
    // Keys and values come in pairs; a key without a value at the end is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString key = QString::fromLocal8Bit(argv[i]);
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (key == "--reads") reads = value.toInt();
        else if (key == "--runs") runs = value.toInt();
        else if (key == "--json") jsonPath = value;
    }
    // Declared ahead of the archives and windows, so it is destroyed after them.
    storage_test::PostgresServer server;
    std::string why;
    if (!server.start(&why) || !server.createDatabase("lab")) {
        std::fprintf(stderr, "lab_history_bench: no PostgreSQL server: %s\n", why.c_str());
        return 1;
    }
    server.useRightPassword();
    archive_qt::ArchiveTarget serverTarget;
    serverTarget.dialect = storage::Dialect::Postgres;
    serverTarget.server = server.address("lab");
    {
        // The scope closes the filling connection before anything is timed. If open() reports a
        // fault, the filling is not tried.
        archive_qt::SqlArchive filled(serverTarget, false);
        if (filled.open() || !fillServer(filled, reads)) return 1;
    }
    QTemporaryDir folder;
    archive_qt::ArchiveTarget localTarget;
    // A new, empty archive in the temporary folder. The window needs a local archive to be built,
    // while the rows timed here come from the server.
    localTarget.path = folder.filePath("archive.sqlite");
    archive_qt::SqlArchive local(localTarget, true);
    if (local.open()) return 1;
    QJsonObject figures;
    figures["server_reads"] = reads;

    std::vector<double> opens;
    QJsonObject filtering;
    std::vector<double> worstFilters;
    // Each round builds its history and window anew, so each opening is timed from nothing.
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer open;
        open.start();
        // Declared before the window that gets its address, so the window is destroyed first and
        // its pointer stays valid for as long as it lives.
        ui_qt::ServerHistory history(localTarget, server.address("lab"));
        ui_qt::HistoryWindow window(local);
        window.setServerHistory(&history);
        window.show();
        settle(window);
        opens.push_back(static_cast<double>(open.nsecsElapsed()) / 1e6);
        // The choices come after the first rows.
        while (window.pcChoice->count() < 2) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (run == 0)
            std::printf("history over the server open, first rows shown (%d reads): %.1f ms\n",
                        window.model()->rowCount(), opens.back());

        // findData gives -1 for a value that is not in the list; max() turns that into entry 0, so
        // the box is never left without a choice.
        auto pick = [](QComboBox* box, const QString& data) { box->setCurrentIndex(std::max(0, box->findData(data))); };
        struct Case {
            const char* name;
            std::function<void()> set;
        };
        // Each case starts from the controls as the one before left them, so the order is part of
        // what is measured. The second adds a user to the PC already chosen, and later cases first
        // take back the earlier choices.
        const Case cases[] = {
            {"PC", [&] { pick(window.pcChoice, "pc-2"); }},
            {"PC and user", [&] { pick(window.userChoice, "bea"); }},
            {"reader", [&] {
                 pick(window.pcChoice, "");
                 pick(window.userChoice, "");
                 // Reader 1 holds the reads with i % 3 = 1, which is 33,334 of 100,000.
                 pick(window.readerChoice, "Reader 1");
             }},
            {"filter 405", [&] {
                 pick(window.readerChoice, "");
                 // Filter 405 belongs to the reads whose number divides by 3, which is 33,333 of
                 // 100,000.
                 pick(window.filterChoice, "405");
             }},
            {"text (note)", [&] {
                 pick(window.filterChoice, "");
                 // Only every tenth read has a note. Among 100,000 reads this text occurs in one
                 // search column, that of "plate 47110".
                 window.searchText->setText("plate 4711");
             }},
            {"date range (one day)", [&] {
                 window.searchText->clear();
                 // Read 50,000 arrived at exactly this moment, as reads are one minute apart from
                 // the base time. A whole day therefore holds about 1,440 of them.
                 const QDate day = QDateTime::fromMSecsSinceEpoch(testing_support::kFillBaseMs + 50000LL * 60000).date();
                 window.fromDate->setDate(day);
                 window.untilDate->setDate(day);
                 window.fromEnabled->setChecked(true);
                 window.untilEnabled->setChecked(true);
             }},
            {"all again", [&] {
                 window.fromEnabled->setChecked(false);
                 window.untilEnabled->setChecked(false);
             }},
        };
        double worst = 0;
        for (const Case& c : cases) {
            QElapsedTimer t;
            // The time runs from the change of the controls through the server's answer to the
            // drawn rows.
            t.start();
            c.set();
            window.applyFilter();
            settle(window);
            const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
            worst = std::max(worst, ms);
            if (run == 0) std::printf("filter %-22s %6d rows  %.1f ms\n", c.name, window.model()->rowCount(), ms);
            // toArray() returns a copy, so the longer list has to be stored back. In the first run
            // the name is missing and the list starts empty; after five runs it holds five times.
            QJsonArray list = filtering[c.name].toArray();
            list.append(ms);
            filtering[c.name] = list;
        }
        // One value per run, the slowest filter of that run, so the figures below are the median
        // and maximum of those.
        worstFilters.push_back(worst);
    }
    figures["open_median_ms"] = median(opens);
    figures["open_max_ms"] = *std::max_element(opens.begin(), opens.end());
    figures["filter_ms"] = filtering;
    figures["filter_worst_median_ms"] = median(worstFilters);
    figures["filter_worst_max_ms"] = *std::max_element(worstFilters.begin(), worstFilters.end());
    std::printf("open: median %.1f ms, max %.1f ms over %d runs; slowest filter per run: median %.1f ms, max %.1f ms\n",
                median(opens), figures["open_max_ms"].toDouble(), runs, median(worstFilters),
                figures["filter_worst_max_ms"].toDouble());

    // The command line over the same server.
    const QString cli = QCoreApplication::applicationDirPath() + "/../platereader-cli";
    const storage::ServerAddress address = server.address("lab");
    // A copy of the environment is changed, so the settings reach the child process and leave this
    // one as it was.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PLATEREADER_ARCHIVE_SERVER", QString::fromStdString("host=" + address.host + " port=" +
                                                                     std::to_string(address.port) + " dbname=" +
                                                                     address.database + " user=" + address.user));
    // With data and configuration both pointed at the temporary folder, the command does not pick
    // up the user's own.
    env.insert("XDG_DATA_HOME", folder.path());
    env.insert("XDG_CONFIG_HOME", folder.path());
    std::vector<double> cliMs;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.setProcessEnvironment(env);
        // Output goes straight to a file, so no pipe through this process slows the command. The
        // file is truncated at each start, which leaves the last run's listing for the count
        // below.
        process.setStandardOutputFile(folder.filePath("history.csv"));
        QElapsedTimer t;
        t.start();
        process.start(cli, {"history", "--server"});
        // -1 waits without a time limit, so a long listing is not cut off at the default 30
        // seconds.
        process.waitForFinished(-1);
        cliMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (process.exitCode() != 0) {
            std::fprintf(stderr, "lab_history_bench: platereader-cli history --server: %s\n",
                         process.readAllStandardError().constData());
            return 1;
        }
    }
    QFile listed(folder.filePath("history.csv"));
    listed.open(QIODevice::ReadOnly);
    // Counts newline characters, so a heading line would be counted along with the reads.
    const qint64 lines = listed.readAll().count('\n');
    figures["cli_history_median_ms"] = median(cliMs);
    figures["cli_history_max_ms"] = *std::max_element(cliMs.begin(), cliMs.end());
    figures["cli_history_lines"] = lines;
    std::printf("platereader-cli history --server (%lld lines): median %.1f ms, max %.1f ms\n",
                static_cast<long long>(lines), median(cliMs), figures["cli_history_max_ms"].toDouble());

    if (!jsonPath.isEmpty()) {
        // Reached only when all runs succeeded; an earlier return leaves no file.
        QFile out(jsonPath);
        if (out.open(QIODevice::WriteOnly)) out.write(QJsonDocument(figures).toJson());
    }
    return 0;
}
