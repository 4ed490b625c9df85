// A status change to its paint, during a pause: the main window is shown,
// then, over and over, the status is set through the outlets and the 1 s
// pause of the reader dialogue (qtcore::QtPause) begins at once. Measures the
// time from setting the text to the status label's next paint.
//
//   status_paint [--repetitions N]     (default 50)
//
// Prints JSON: {"repetitions": N, "median_ms": ..., "max_ms": ..., "ms": [...]}
// A repetition whose label is not painted within its pause counts as the
// whole pause (and "unpainted" says how many).
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/outlets.h"
#include "qtcore/timing.h"
#include "ui_qt/windows/outlet_windows.h"

namespace {

using Clock = std::chrono::steady_clock;

class PaintWatch : public QObject {
public:
    std::optional<Clock::time_point> painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted) painted = Clock::now();
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("PlateReader");
    QApplication::setApplicationName("PlateReader");
    int repetitions = 50;
    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf("--repetitions");
    if (at >= 0 && at + 1 < args.size()) repetitions = std::max(1, args[at + 1].toInt());

    ui_qt::OutletWindows windows;
    QWidget* main = windows.mainWindow();
    auto* label = main->findChild<QWidget*>(QStringLiteral("InitInfo"));
    if (!label) {
        std::fprintf(stderr, "no InitInfo label\n");
        return 1;
    }
    PaintWatch watch;
    label->installEventFilter(&watch);
    main->show();
    // Shown and painted once before the first change.
    for (int i = 0; i < 50 && !watch.painted; ++i) qtcore::QtPause().pause(std::chrono::milliseconds(20));

    const char* texts[] = {"..checking filters..", "..measuring..", "..reading out..", "ready"};
    std::vector<double> ms;
    int unpainted = 0;
    qtcore::QtPause pause;
    for (int i = 0; i < repetitions; ++i) {
        watch.painted.reset();
        const auto set = Clock::now();
        windows.outlets().InitInfo->setText(texts[i % 4]);
        pause.pause(std::chrono::seconds(1));
        if (watch.painted) {
            ms.push_back(std::chrono::duration<double, std::milli>(*watch.painted - set).count());
        } else {
            ++unpainted;
            ms.push_back(1000.0);
        }
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    std::string list;
    for (double v : ms) list += (list.empty() ? "" : ", ") + std::to_string(v);
    std::printf("{\"repetitions\": %d, \"median_ms\": %.3f, \"max_ms\": %.3f, \"unpainted\": %d, \"ms\": [%s]}\n",
                repetitions, median, sorted.back(), unpainted, list.c_str());
    return 0;
}
