// During the dialogue's pauses the windows go on painting, while reader
// data and timers wait for the pause to end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <chrono>

#include "gui_input.h"
#include "window_system_input.h"
#include "qtcore/modal_gate.h"
#include "qtcore/timing.h"
#include "ui_qt/windows/outlet_windows.h"
#include "recording_target.h"

namespace {

// Notes when a widget paints, and the text it painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QLabel* label) : label_(label) { label->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted.push_back(label_->text());
            atMs.push_back(clock.elapsed());
        }
        return false;
    }
    QElapsedTimer clock;
    std::vector<QString> painted;
    std::vector<qint64> atMs;

private:
    QLabel* label_;
};

TEST(PausePainting, AStatusSetBeforeAPauseIsPaintedDuringIt) {
    ui_qt::OutletWindows windows;
    QWidget* main = windows.mainWindow();
    ASSERT_TRUE(gui::showActive(main));
    auto* status = main->findChild<QLabel*>(QStringLiteral("InitInfo"));
    ASSERT_TRUE(status);
    PaintWatch watch(status);

    watch.clock.start();
    windows.outlets().InitInfo->setText("..checking filters..");
    qtcore::QtPause pause;
    pause.pause(std::chrono::milliseconds(500));
    const qint64 pauseMs = watch.clock.elapsed();

    EXPECT_GE(pauseMs, 500) << "the pause lasts its whole length";
    ASSERT_FALSE(watch.painted.empty()) << "nothing painted during the pause";
    EXPECT_EQ(watch.painted.front(), QStringLiteral("..checking filters.."));
    EXPECT_LT(watch.atMs.front(), pauseMs);
}

TEST(PausePainting, ReaderDataAndTimersWaitUntilThePauseIsOver) {
    qtcore::QtPause pause;
    qtcore::QtTimers timers;
    std::vector<std::string> order;
    timers.singleShot(std::chrono::milliseconds(50), [&] { order.push_back("timer"); });
    QTimer::singleShot(100, [&] {
        qtcore::ModalGate::instance().deliver([&] { order.push_back("data"); });
    });
    pause.pause(std::chrono::milliseconds(300));
    order.push_back("pause over");
    ASSERT_TRUE(gui::waitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"pause over", "timer", "data"}));
}

}  // namespace


// Between two reads of a series the dialogue may never leave its pauses:
// a click on Stop made during one waits through it and is taken when the
// series asks for the operator's input, while reader data still waits.
TEST(PausePainting, AClickDuringAPauseIsTakenWhenInputIsTakenNotBefore) {
    ui_qt::OutletWindows windows;
    RecordingTarget target;
    windows.connectActions(target);
    QWidget* main = windows.mainWindow();
    ASSERT_TRUE(gui::showActive(main));
    auto* stop = main->findChild<QWidget*>(QStringLiteral("StopButton"));
    ASSERT_TRUE(stop);
    windows.outlets().StopButton->setEnabled(true);

    qtcore::QtPause pause;
    std::vector<std::string> order;
    QTimer::singleShot(50, [&] {
        queued_input::click(stop);
        qtcore::ModalGate::instance().deliver([&] { order.push_back("data"); });
    });
    pause.pause(std::chrono::milliseconds(300));
    EXPECT_TRUE(target.calls.empty()) << "input acted on within the pause";
    pause.takeInput();
    EXPECT_EQ(target.calls, std::vector<std::string>{"stopSeries"});
    EXPECT_TRUE(order.empty()) << "reader data acted on while input was taken";
    ASSERT_TRUE(gui::waitFor([&] { return !order.empty(); }));
}
