// The operator's input that arrives while the dialogue waits in a pause is
// thrown away, not held and replayed against what the pause has changed;
// only closing the main window and Quit act, once the pause is over. The
// real windows and controller, the serial link on a pseudo-terminal to the
// simulated reader, and input put in the window system's queue.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/controller.h"
#include "app/run_variables.h"
#include "doubles/memory_platform.h"
#include "gui_input.h"
#include "qtcore/modal_gate.h"
#include "serial_qt/qt_port_registry.h"
#include "qtcore/timing.h"
#include "ui_qt/windows/outlet_windows.h"
#include "recording_target.h"
#include "support/e2e.h"
#include "support/qt_events.h"
#include "window_system_input.h"

namespace {

using namespace std::chrono_literals;
using Commands = std::vector<std::string>;

// The main loop's timers, of which none outlives the test: a deadline the
// controller set must not fire into the next test.
class TimersOfThisTest : public ui::Timers {
public:
    ~TimersOfThisTest() override { *alive_ = false; }
    void singleShot(std::chrono::milliseconds delay, std::function<void()> action) override {
        timers_.singleShot(delay, [alive = alive_, action = std::move(action)] {
            if (*alive) action();
        });
    }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    qtcore::QtTimers timers_;
};

class PauseInput : public ::testing::Test {
protected:
    void SetUp() override {
        MyVariables::reset();
        // Measuring takes the reader 1.5 s: the program waits for it in its
        // own event loop, not in a pause, as with a real plate.
        reader_ = std::make_unique<e2e::Simulator>(scratch_.path("reader"), QStringList{}, "0.5");
        ASSERT_TRUE(reader_->started());
        qputenv(serial_qt::kPortsVariable, reader_->link().toLocal8Bit());
        qputenv(serial_qt::kNoSystemPortsVariable, "1");
        registry_ = std::make_unique<serial_qt::QtPortRegistry>();
        core::Platform platform = services.platform();
        platform.pause = &pause;
        platform.timers = &timers;
        controller_ = std::make_unique<app::SerialPortDemoController>(*registry_, platform);
        controller_->connectOutlets(windows.outlets());
        windows.connectActions(*controller_);
        windows.onMainWindowClose = [this] { ++mainCloses; };
        ASSERT_TRUE(gui::showActive(windows.mainWindow()));
        ASSERT_TRUE(until([this] { return control("WL4button")->text() == "620nm" && idle(); }))
            << "the filter check at start did not end";
    }

    void TearDown() override {
        windows.onMainWindowClose = nullptr;
        controller_.reset();
        registry_.reset();
        qunsetenv(serial_qt::kPortsVariable);
        qunsetenv(serial_qt::kNoSystemPortsVariable);
        MyVariables::reset();
    }

    // Handles events until `done` holds; the limit only stops a broken run.
    static bool until(const std::function<bool()>& done) { return testing_support::processEventsUntil(done, 60s); }

    QAbstractButton* control(const char* name) {
        for (QWidget* top : {windows.mainWindow(), windows.setupWindow(), windows.settingsWindow()})
            if (auto* b = top->findChild<QAbstractButton*>(name)) return b;
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }
    bool idle() { return control("MeasureButton")->isEnabled() && status().isEmpty(); }
    QString status() { return windows.mainWindow()->findChild<QLabel*>("InitInfo")->text(); }

    // The commands sent from the console line `from` on.
    Commands sentSince(size_t from) const {
        Commands sent;
        for (size_t i = from; i < services.console.lines.size(); ++i)
            if (services.console.lines[i].rfind("<-", 0) == 0) sent.push_back(services.console.lines[i].substr(2));
        return sent;
    }
    bool sentSinceHas(size_t from, const std::string& command) const {
        const Commands sent = sentSince(from);
        return std::find(sent.begin(), sent.end(), command) != sent.end();
    }
    // After the read-out's "OD" the dialogue is over once its pause is,
    // and the input put off by a pause has its turn in the next round.
    void untilReadIsOver(size_t from) {
        ASSERT_TRUE(until([&] { return sentSinceHas(from, "OD") && !qtcore::ModalGate::instance().isPausing() && idle(); }))
            << "the read did not end";
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Presses Start and waits for the read to end; `look` runs every few
    // milliseconds meanwhile, also during the pauses.
    void startAndWatch(size_t from, const std::function<void()>& look) {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, look);
        watch.start(5);
        gui::click(control("Doit"));
        untilReadIsOver(from);
    }
    // The set-up window open, its Start about to be pressed.
    QWidget* openSetUp() {
        gui::click(control("MeasureButton"));
        EXPECT_TRUE(gui::showActive(windows.setupWindow()));
        return windows.setupWindow();
    }

    ui_memory::MemoryPlatform services;
    qtcore::QtPause pause;
    TimersOfThisTest timers;
    ui_qt::OutletWindows windows;
    int mainCloses = 0;

private:
    e2e::Scratch scratch_;
    std::unique_ptr<e2e::Simulator> reader_;
    std::unique_ptr<serial_qt::QtPortRegistry> registry_;
    std::unique_ptr<app::SerialPortDemoController> controller_;
};

// Two first letters of each command: the measurement command names its filter.
Commands shapes(const Commands& commands) {
    Commands shape;
    for (const std::string& c : commands) shape.push_back(c.substr(0, 2));
    return shape;
}

struct InputInPause {
    const char* title;
    std::function<void(QWidget* setup)> input;   // 80 ms after Start, within the pause after "YI"
};

void PrintTo(const InputInPause& c, std::ostream* out) { *out << c.title; }

class InputAfterStart : public PauseInput, public ::testing::WithParamInterface<InputInPause> {};

// A double click on Start, or Cancel or Escape right after it: the one run
// goes on as if nothing had been pressed, and its controls stay off.
TEST_P(InputAfterStart, IsThrownAwayAndTheRunGoesOn) {
    QWidget* setup = openSetUp();
    const size_t from = services.console.lines.size();
    bool usableWhileMeasuring = false;
    QTimer::singleShot(80, setup, [&] { GetParam().input(setup); });
    ASSERT_NO_FATAL_FAILURE(startAndWatch(from, [&] {
        if (status() == "...measuring..." && control("MeasureButton")->isEnabled()) usableWhileMeasuring = true;
    }));

    EXPECT_EQ(shapes(sentSince(from)), (Commands{"YI", "MN", "RN", "OD"}));
    EXPECT_FALSE(usableWhileMeasuring) << "Measure was usable while \"...measuring...\" stood";
    EXPECT_FALSE(setup->isVisible());
    EXPECT_TRUE(services.alerts.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputAfterStart,
    ::testing::Values(
        InputInPause{"SecondClickOnStart", [](QWidget* setup) { queued_input::click(setup->findChild<QAbstractButton*>("Doit")); }},
        InputInPause{"Cancel", [](QWidget* setup) { queued_input::click(setup->findChild<QAbstractButton*>("cancelButton")); }},
        InputInPause{"Escape", [](QWidget* setup) { queued_input::key(setup, Qt::Key_Escape); }}),
    [](const auto& info) { return std::string(info.param.title); });

// A click on a filter button, disabled while the read-out is awaited, does
// not come back when the button is usable again.
TEST_F(PauseInput, AClickOnADisabledControlIsNotReplayedOnceItIsEnabled) {
    openSetUp();
    const size_t from = services.console.lines.size();
    bool clicked = false;
    ASSERT_NO_FATAL_FAILURE(startAndWatch(from, [&] {
        if (clicked || !sentSinceHas(from, "RN")) return;
        // In the pauses after the read-out command.
        clicked = true;
        queued_input::click(control("WL2button"));
    }));

    EXPECT_TRUE(clicked);
    EXPECT_EQ(shapes(sentSince(from)), (Commands{"YI", "MN", "RN", "OD"}));
    EXPECT_TRUE(services.alerts.shown.empty()) << services.alerts.shown.front().message;
}

// The way out is kept: Ctrl+Q or the window's close button during a pause
// closes the main window once, after the pause.
TEST_F(PauseInput, QuitAndClosingTheMainWindowActAfterThePause) {
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* main) { queued_input::key(main, Qt::Key_Q, Qt::ControlModifier); },
        [](QWidget* main) { queued_input::close(main); },
    };
    for (const auto& way : ways) {
        mainCloses = 0;
        QWidget* main = windows.mainWindow();
        ASSERT_TRUE(gui::showActive(main));
        // Timers that come due in the pause still run in it, before it ends.
        QTimer::singleShot(20, main, [&] { way(main); });
        pause.pause(300ms);
        EXPECT_EQ(mainCloses, 0) << "closed during the pause";
        EXPECT_TRUE(until([&] { return mainCloses == 1; })) << "not closed after the pause";
    }
}

// Stop, clicked or by its key, during a pause: the series ends after the
// pause, as it would after the read under way. Any other control does nothing.
TEST(PauseInputKept, StopActsAfterThePauseAndNothingElseDoes) {
    ui_qt::OutletWindows windows;
    RecordingTarget target;
    windows.connectActions(target);
    for (ui::Button* b : {windows.outlets().StopButton, windows.outlets().MeasureButton}) b->setEnabled(true);
    QWidget* main = windows.mainWindow();
    ASSERT_TRUE(gui::showActive(main));
    struct Case {
        const char* title;
        std::function<void()> input;
        Commands after;
    };
    auto button = [main](const char* name) { return main->findChild<QAbstractButton*>(name); };
    const Case cases[] = {
        {"click on Stop", [&] { queued_input::click(button("StopButton")); }, {"stopSeries"}},
        {"Alt+T", [&] { queued_input::key(main, Qt::Key_T, Qt::AltModifier); }, {"stopSeries"}},
        {"click on Measure", [&] { queued_input::click(button("MeasureButton")); }, {}},
    };
    qtcore::QtPause pause;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        target.calls.clear();
        QTimer::singleShot(20, main, c.input);
        pause.pause(300ms);
        EXPECT_TRUE(target.calls.empty()) << "acted during the pause";
        testing_support::processEventsUntil([&] { return qtcore::ModalGate::instance().keptInputs() == 0; }, 10s);
        QCoreApplication::processEvents();
        EXPECT_EQ(target.calls, c.after);
    }
    main->hide();
}

}  // namespace
