// What the results archive costs: the write of one read on SQLite (the
// whole record, 96 wells, one committed transaction with full sync), and
// the history window over 100,000 archived reads: opening it with its
// first rows drawn, filtering, and resident memory while scrolling through
// all of them.
//   archive_bench [--folder DIR] [--reads N] [--writes N] [--json FILE] [--keep FILE]
// --keep copies the filled history archive to FILE (for timing
// `platereader-cli history` over it).
// DIR (default: a new folder under $TMPDIR or /tmp) should be on the disk
// the archive will live on: the write figure is mostly its fsync.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "archive_qt/archive_sql.h"
#include "ui_qt/history/history_model.h"
#include "ui_qt/history/history_window.h"
#include "support/archive_filler.h"
#include "support/sample_read_out.h"

namespace {

// The second number in statm is the resident set, counted in pages, so it is scaled by the page
// size: 25,600 pages of 4,096 bytes give 100 MiB. If the file cannot be read the result is 0.
double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Sorts its own copy, so the caller's list keeps its order. With an even count the upper of the
// two middle values is taken: of 4 values, the one at index 2.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
// The index is p times the count, rounded down: 300 values at 0.95 give index 285. The cap at the
// last index keeps p = 1 inside the list.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Lets the window draw what is shown now.
void draw(QWidget* window) {
    // Pending events go first, so that what they change is already in the picture. repaint() then
    // paints before it returns, which puts the painting inside the caller's timing.
    QCoreApplication::processEvents();
    window->repaint();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication is made, because that is when Qt picks its platform
    // plugin. A value set by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString folderArg;
    QString jsonPath;
    QString keepPath;
    int reads = 100000;
    int writes = 300;
    // Arguments are read in pairs. An unknown key is skipped together with its value, and a last
    // key without a value is not looked at.
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString key = QString::fromLocal8Bit(argv[i]);
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (key == "--folder") folderArg = value;
        else if (key == "--reads") reads = value.toInt();
        else if (key == "--writes") writes = value.toInt();
        else if (key == "--json") jsonPath = value;
        else if (key == "--keep") keepPath = value;
    }
    // The folder and both archives in it are removed when this object goes, which is why --keep
    // has to make a copy elsewhere.
    QTemporaryDir temporary(folderArg.isEmpty() ? QDir::tempPath() + "/archive-bench-XXXXXX"
                                                : folderArg + "/archive-bench-XXXXXX");
    if (!temporary.isValid()) {
        std::fprintf(stderr, "archive_bench: cannot make a folder\n");
        return 1;
    }
    QJsonObject figures;

    // Write per read.
    {
        archive_qt::ArchiveTarget target;
        target.path = temporary.filePath("writes.sqlite");
        archive_qt::SqlArchive archive(target, true);
        // open() gives something that tests true when it fails, so success is the false case here
        // and below.
        if (archive.open()) return 1;
        std::vector<double> ms;
        for (int i = 0; i < writes; ++i) {
            // The read is made before the clock starts, so only store() is measured.
            const core::ReadOut read = testing_support::sampleReadOut(i);
            QElapsedTimer t;
            t.start();
            const storage::Result<std::string> stored = archive.store(read, {"0.1", "bench", "bench"});
            ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            if (!stored.ok()) {
                std::fprintf(stderr, "archive_bench: %s\n", stored.fault.detail.c_str());
                return 1;
            }
        }
        figures["write_median_ms"] = median(ms);
        figures["write_p95_ms"] = percentile(ms, 0.95);
        figures["write_count"] = writes;
        std::printf("archive write per read (%d reads, 96 wells, full sync): median %.2f ms, p95 %.2f ms\n", writes,
                    median(ms), percentile(ms, 0.95));
    }

    // The history over many reads.
    const QString history = temporary.filePath("history.sqlite");
    {
        QElapsedTimer t;
        t.start();
        // The filling time is printed but kept out of the figures, since it is no cost of the
        // archive in use.
        if (!testing_support::fillArchive(history, reads, true)) return 1;
        std::printf("filled %d reads with their wells in %.1f s (setting up only)\n", reads,
                    static_cast<double>(t.elapsed()) / 1000.0);
        figures["history_reads"] = reads;
        figures["file_mib"] = static_cast<double>(QFile(history).size()) / (1024.0 * 1024.0);
        // QFile::copy does not overwrite, so a FILE that already exists ends the run here. The
        // copy is taken before the window's archive is opened.
        if (!keepPath.isEmpty() && !QFile::copy(history, keepPath)) return 1;
    }
    // Measured after the filling, so memory the filling left behind counts as baseline and not as
    // a cost of the window.
    const double rssBefore = residentMiB();
    // The time covers opening the database, building the window and drawing it once.
    QElapsedTimer open;
    open.start();
    archive_qt::ArchiveTarget target;
    target.path = history;
    archive_qt::SqlArchive archive(target, false);
    if (archive.open()) return 1;
    ui_qt::HistoryWindow window(archive);
    window.show();
    draw(&window);
    const double openMs = static_cast<double>(open.nsecsElapsed()) / 1e6;
    figures["open_first_rows_ms"] = openMs;
    std::printf("history open, first rows shown (%d reads): %.1f ms\n", window.model()->rowCount(), openMs);

    // A case only sets the controls; the loop below applies the filter and draws. The cases build
    // on each other's state and must stay in this order: the third clears the text of the first
    // two, the fourth takes back the filter, and the last switches the dates off, so that the
    // scrolling afterwards runs over all rows.
    struct Case {
        const char* name;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"text (note)", [&] { window.searchText->setText("plate 4711"); }},
        {"text (port, many rows)", [&] { window.searchText->setText("ttyusb1"); }},
        {"filter 405", [&] {
             window.searchText->clear();
             window.filterChoice->setCurrentIndex(window.filterChoice->findData("405"));
         }},
        {"date range (one day)", [&] {
             window.filterChoice->setCurrentIndex(0);
             // 50,000 minutes after the base time is about 34.7 days in. Using the same date for
             // both ends makes the range one day.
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
    QJsonObject filtering;
    double worst = 0;
    for (const Case& c : cases) {
        QElapsedTimer t;
        t.start();
        c.set();
        // Called directly, so the new rows are in place before the draw and within the timing.
        window.applyFilter();
        draw(&window);
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        filtering[c.name] = ms;
        std::printf("filter %-24s %6d rows  %.1f ms\n", c.name, window.model()->rowCount(), ms);
    }
    figures["filter_ms"] = filtering;
    figures["filter_worst_ms"] = worst;

    // Scroll through every row a screen at a time, drawing each screen.
    QScrollBar* bar = window.table->verticalScrollBar();
    const double rssOpen = residentMiB();
    double rssPeak = rssOpen;
    QElapsedTimer scroll;
    scroll.start();
    int screens = 0;
    // The step is at least 1, so the loop moves on even if the page step is 0. The maximum is read
    // again for each screen.
    for (int at = 0; at <= bar->maximum(); at += std::max(1, bar->pageStep())) {
        bar->setValue(at);
        draw(&window);
        ++screens;
        // Memory is sampled once in 200 screens to keep reading /proc from weighing on the scroll
        // time. The reading after the loop covers the screens since the last sample.
        if (screens % 200 == 0) rssPeak = std::max(rssPeak, residentMiB());
    }
    rssPeak = std::max(rssPeak, residentMiB());
    figures["rss_before_open_mib"] = rssBefore;
    figures["rss_after_open_mib"] = rssOpen;
    figures["rss_peak_scrolling_mib"] = rssPeak;
    figures["scroll_screens"] = screens;
    std::printf("scrolled %d screens in %.1f s; resident memory %.1f MiB after opening, at most %.1f MiB while "
                "scrolling (+%.1f MiB); pages held at the end: %zu\n",
                screens, static_cast<double>(scroll.elapsed()) / 1000.0, rssOpen, rssPeak, rssPeak - rssOpen,
                window.model()->pagesHeld());

    // Written only at the end, so a run that stops early leaves no figures file.
    if (!jsonPath.isEmpty()) {
        QFile out(jsonPath);
        if (out.open(QIODevice::WriteOnly)) out.write(QJsonDocument(figures).toJson());
    }
    return 0;
}
