// The series window with 96 curves: how long it takes to open, to repaint
// and to take one more cycle, and how its memory grows with the points.
//
//   series_window_bench [--points N] [--runs R]
//       opens the window R times with 96 curves of N points (default 1,000)
//       and prints one JSON object of timings (milliseconds) and memory.
//   series_window_bench --memory-sweep
//       runs itself once for each of 0, 125, 250, 500, 1,000 and 2,000
//       points, each in a fresh process, and prints their figures.
// Memory: heap_series_bytes is what the reads themselves take (the series
// the controller holds), heap_window_bytes what the open window adds (its
// copy of the series, the points per well, the curves, the charts).
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ui_qt/series/series_window.h"
#include "series/series_export.h"

namespace {

long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return -1;
}

// Heap in use, the blocks malloc maps on their own (large vectors) included.
long heapInUse() {
    const auto info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

// A growth curve per well, with a little noise, a read every 10 s.
core::ReadOut cycleRead(int cycle) {
    core::ReadOut read;
    read.seriesId = "bench";
    read.cycle = cycle;
    read.elapsedSeconds = (cycle - 1) * 10.0;
    read.measurementFilter = "600";
    for (int w = 0; w < core::kWells; ++w) {
        const double rate = 0.0005 * (w % 12 + 1) * (1 + w / 12);
        const double value =
            0.05 + 1.5 / (1 + std::exp(-rate * (read.elapsedSeconds - 5000))) + 0.005 * std::sin(cycle * 1.7 + w);
        auto& well = read.wells[static_cast<size_t>(w)];
        well.value = value;
        well.measurement = static_cast<int>(std::lround(value * 1000));
    }
    return read;
}

series::Series makeSeries(int points) {
    series::Series s("bench");
    for (int c = 1; c <= points; ++c) s.append(cycleRead(c));
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

void waitExposed(QWidget& w) {
    while (!(w.windowHandle() && w.windowHandle()->isExposed())) QCoreApplication::processEvents();
}

int sweep(const char* self) {
    std::printf("{\"memory_sweep\": [");
    bool first = true;
    for (const int points : {0, 125, 250, 500, 1000, 2000}) {
        QProcess child;
        child.start(QString::fromLocal8Bit(self), {QStringLiteral("--points"), QString::number(points),
                                                   QStringLiteral("--runs"), QStringLiteral("1")});
        child.waitForFinished(120000);
        std::printf("%s%s", first ? "" : ",\n  ", child.readAllStandardOutput().trimmed().constData());
        first = false;
    }
    std::printf("]}\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int points = 1000, runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--points") == 0 && i + 1 < argc) points = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--memory-sweep") == 0) return sweep(argv[0]);
        else {
            std::fprintf(stderr, "usage: %s [--points N] [--runs R] | --memory-sweep\n", argv[0]);
            return 2;
        }
    }

    // Warm-up: fonts, styles and the platform's first window.
    {
        ui_qt::SeriesWindow warm;
        warm.show();
        waitExposed(warm);
        warm.repaint();
    }
    QCoreApplication::processEvents();

    const long rssBefore = statusKiB("VmRSS");
    const long heapBefore = heapInUse();
    const series::Series data = makeSeries(points);   // the reads as the controller keeps them
    const long heapData = heapInUse();

    std::vector<double> open, setData, firstPaint, repaint, repaintSelected, append, selectThree;
    long rssOpen = 0, heapOpen = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer total;
        total.start();
        auto* window = new ui_qt::SeriesWindow;
        QElapsedTimer t;
        t.start();
        window->setSeries(data);
        setData.push_back(ms(t));
        window->show();
        waitExposed(*window);
        t.restart();
        window->repaint();   // the first full paint: every curve drawn from its points
        firstPaint.push_back(ms(t));
        open.push_back(ms(total));
        if (run == 0) {
            rssOpen = statusKiB("VmRSS");
            heapOpen = heapInUse();
        }

        for (int i = 0; i < 20; ++i) {
            t.restart();
            window->repaint();
            repaint.push_back(ms(t));
        }
        t.restart();
        window->selectWells({0, 47, 95});
        window->repaint();
        selectThree.push_back(ms(t));
        for (int i = 0; i < 20; ++i) {
            t.restart();
            window->repaint();
            repaintSelected.push_back(ms(t));
        }
        // One more cycle arriving while three wells are in the large chart.
        for (int i = 0; i < 5; ++i) {
            t.restart();
            window->appendRead(cycleRead(points + 1 + i));
            window->repaint();
            append.push_back(ms(t));
        }
        delete window;
        QCoreApplication::processEvents();
    }

    // The three exports of the series, into a temporary folder.
    QTemporaryDir folder;
    double exportMs[3] = {0, 0, 0};
    long exportBytes[3] = {0, 0, 0};
    const series::ExportForm forms[] = {series::ExportForm::LongCsv, series::ExportForm::MatrixCsv,
                                        series::ExportForm::Xlsx};
    for (int f = 0; f < 3; ++f) {
        const std::string path = folder.filePath(QString::number(f)).toStdString();
        QElapsedTimer t;
        t.start();
        const auto written = series::exportSeries(data, forms[f], path);
        exportMs[f] = written.ok ? ms(t) : -1;
        exportBytes[f] = static_cast<long>(QFileInfo(QString::fromStdString(path)).size());
    }

    std::printf("{\"points\": %d, \"runs\": %d, \"export_long_csv_ms\": %.1f, \"export_matrix_csv_ms\": %.1f, "
                "\"export_xlsx_ms\": %.1f, \"export_bytes\": [%ld, %ld, %ld],",
                points, runs, exportMs[0], exportMs[1], exportMs[2], exportBytes[0], exportBytes[1], exportBytes[2]);
    std::printf(" \"open_ms\": %.2f, \"open_max_ms\": %.2f, \"set_series_ms\": %.2f, "
                "\"first_paint_ms\": %.2f, \"repaint_ms\": %.2f, \"repaint_max_ms\": %.2f, "
                "\"select_three_ms\": %.2f, \"repaint_three_selected_ms\": %.2f, \"append_cycle_and_repaint_ms\": %.2f, "
                "\"rss_before_kib\": %ld, \"rss_open_kib\": %ld, \"heap_before_bytes\": %ld, \"heap_series_bytes\": %ld, "
                "\"heap_window_bytes\": %ld}\n",
                median(open), *std::max_element(open.begin(), open.end()), median(setData),
                median(firstPaint), median(repaint), *std::max_element(repaint.begin(), repaint.end()),
                median(selectThree), median(repaintSelected), median(append), rssBefore, rssOpen, heapBefore, heapData - heapBefore,
                heapOpen - heapData);
    return 0;
}
