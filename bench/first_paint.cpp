// Process start to the first paint of a window, for the start-up figures.
//
//   first_paint            the program's own windows (ui_qt::OutletWindows), the
//                          main window shown as the program shows it
//   first_paint --bare     the yardstick: a bare window with 96 labels, as
//                          bench/bare_window builds it
//
// Prints one line, "painted EPOCH BUILD", once the window's first paint has
// been done: EPOCH the wall-clock time then (seconds since 1970, so that the
// caller can set it against the moment it started the process), BUILD the
// seconds from the start of building the window to that moment. Then quits.
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <memory>

#include "ui_qt/windows/outlet_windows.h"

namespace {

double epochSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Notices the first paint of any widget of `window`; once that paint pass
// (the whole window, in one update request) is through, reports and quits.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::chrono::steady_clock::time_point built) : window_(window), built_(built) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] {
                const double build = std::chrono::duration<double>(std::chrono::steady_clock::now() - built_).count();
                std::printf("painted %.6f %.6f\n", epochSeconds(), build);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    std::chrono::steady_clock::time_point built_;
    bool seen_ = false;
};

std::unique_ptr<QWidget> bareWindow() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle("Results");
    auto* grid = new QGridLayout(window.get());
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 12; ++c) {
            auto* cell = new QLabel(QStringLiteral(" 0.000"), window.get());
            cell->setObjectName(QString(QChar('A' + r)) + QString::number(c + 1));
            grid->addWidget(cell, r, c);
        }
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool bare = QApplication::arguments().contains(QStringLiteral("--bare"));
    if (!bare) {
        QApplication::setOrganizationName("PlateReader");
        QApplication::setApplicationName("PlateReader");
    }
    const auto built = std::chrono::steady_clock::now();
    std::unique_ptr<QWidget> bareOne;
    std::unique_ptr<ui_qt::OutletWindows> windows;
    QWidget* window = nullptr;
    if (bare) {
        bareOne = bareWindow();
        window = bareOne.get();
    } else {
        windows = std::make_unique<ui_qt::OutletWindows>();
        window = windows->mainWindow();
    }
    FirstPaint watch(window, built);
    application.installEventFilter(&watch);
    window->show();
    QTimer::singleShot(10000, &application, [] {
        std::printf("no paint\n");
        std::fflush(stdout);
        QCoreApplication::exit(1);
    });
    return application.exec();
}
