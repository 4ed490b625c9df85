// Exports of 1,000 reads (long CSV, spreadsheet) to real files, and the
// results window's repaint when the heat map is switched on. The reads are
// made one at a time as the export asks for them, as the history hands them
// over, so the peak memory counter shows what the export itself holds.
//   build/bench/export_timing [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "exports/csv_writer.h"
#include "exports/xlsx_writer.h"
#include "../tests/export/sample_reads.h"
#include "ui_qt/windows/results_window.h"

namespace {

// Peak resident memory in KiB since the last reset.
long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// `count` reads, each made when asked for.
exports::ReadOutSource generated(int count) {
    return [count, n = 0, read = core::ReadOut{}]() mutable -> const core::ReadOut* {
        if (n >= count) return nullptr;
        read = export_test::sampleRead(n, n % 2 == 0);
        read.id = "0f8e2c1a-0000-4000-8000-" + std::to_string(100000000000LL + n);
        ++n;
        return &read;
    };
}

template <class Export>
void exportReads(benchmark::State& state, const char* name, Export write) {
    QTemporaryDir folder;
    const std::string path = folder.filePath(name).toStdString();
    const int reads = static_cast<int>(state.range(0));
    long peakGrowth = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = residentKiB();
        const exports::ExportResult result = write(generated(reads), path);
        peakGrowth = std::max(peakGrowth, peakKiB() - before);
        if (!result.ok()) state.SkipWithError(result.error.c_str());
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    state.counters["file_MiB"] = static_cast<double>(file.tellg()) / (1024.0 * 1024.0);
    state.counters["peak_growth_MiB"] = peakGrowth / 1024.0;
}

void BM_LongCsvExport(benchmark::State& state) {
    exportReads(state, "reads.csv", [](const exports::ReadOutSource& source, const std::string& path) {
        return exports::exportLongCsv(source, path);
    });
}
BENCHMARK(BM_LongCsvExport)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_XlsxExport(benchmark::State& state) {
    exportReads(state, "reads.xlsx", [](const exports::ReadOutSource& source, const std::string& path) {
        return exports::exportXlsx(source, path);
    });
}
BENCHMARK(BM_XlsxExport)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

QApplication& application() {
    static int argc = 1;
    static char name[] = "export_timing";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Switching the heat map on: the 96 cells recoloured and the window painted
// again, synchronously (QWidget::repaint), as one frame.
void BM_HeatMapOnRepaint(benchmark::State& state) {
    application();
    ui_qt::ResultsWindow window;
    window.resize(900, 520);
    window.show();
    window.showReadOut(export_test::sampleRead(2));
    QApplication::processEvents();
    for (auto _ : state) {
        window.heatMap->setChecked(true);
        window.repaint();
        state.PauseTiming();
        window.heatMap->setChecked(false);
        window.repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeatMapOnRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
