// Pressing the real controls, as the operator does, reaches the right action.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <set>

#include "gui_input.h"
#include "recording_target.h"
#include "ui_qt/windows/outlet_windows.h"

namespace {

using Calls = std::vector<std::string>;

// Sends simulated clicks and keys to the real windows and checks, from the strings a recording
// target collects, which action each input reaches. The fixture connects the windows to the target
// before a test runs. A test brings its window up through in(), clears the recorded calls where
// earlier input has left some, sends the input and compares the whole list, so an extra call fails
// just as a missing one does. Closing the main window is counted apart, through a hook, because it
// is not one of the target's actions.
struct WindowActions : ::testing::Test {
    ui_qt::OutletWindows windows;
    RecordingTarget target;
    int mainCloses = 0;

    void SetUp() override {
        windows.connectActions(target);
        windows.onMainWindowClose = [this] { ++mainCloses; };
        // The filter buttons are enabled by the filter check.
        for (ui::Button* b : windows.outlets().filterButtons()) b->setEnabled(true);
    }
    // The hook captures this fixture, so it is dropped before the main window is hidden; from
    // there on nothing can call back into the fixture through it.
    void TearDown() override {
        for (QWidget* w : {windows.setupWindow(), windows.settingsWindow(), windows.resultsWindow()}) w->hide();
        windows.onMainWindowClose = nullptr;
        windows.mainWindow()->hide();
    }
    // Key input needs an active window, so tests fetch their window through here. The check is an
    // EXPECT because a gtest ASSERT can only stand in a function that returns void.
    QWidget* in(QWidget* window) {
        EXPECT_TRUE(gui::showActive(window));
        return window;
    }
};

// Both the click test and the keyboard test walk this table. Both look the control up as a
// QAbstractButton, so combo boxes and text fields cannot be listed here.
struct Press {
    const char* objectName;
    int window;   // 0 main, 1 results, 2 set-up, 3 settings
    // Compared as a whole string with what the target recorded, argument included: WL3button must
    // give "filterButtonClick(3)".
    const char* action;
};

const Press kPresses[] = {
    {"WL1button", 0, "filterButtonClick(1)"}, {"WL2button", 0, "filterButtonClick(2)"},
    {"WL3button", 0, "filterButtonClick(3)"}, {"WL4button", 0, "filterButtonClick(4)"},
    {"WL5button", 0, "filterButtonClick(5)"}, {"WL6button", 0, "filterButtonClick(6)"},
    {"MeasureButton", 0, "Measure"},          {"SettingsButton", 0, "settingsButtonClick"},
    {"loadButton", 0, "loadData"},            {"saveButton", 1, "saveData"},
    {"copyButton", 1, "copyToClipboard"},     {"printButton", 1, "printMeas"},
    {"exportButton", 1, "exportData"},        {"exportPdfButton", 1, "exportPdf"},
    {"Doit", 2, "doit"},                      {"cancelButton", 2, "cancelButton"},
    {"calibOnStart", 3, "calibOnStartSwitch"}, {"movePlateIN", 3, "movePlateIN"},
    {"movePlateOUT", 3, "movePlateOUT"},
};

TEST_F(WindowActions, ClickingEachControlReachesItsAction) {
    // The order must follow the numbering of Press::window: index 1 has to be the results window,
    // index 2 the set-up window.
    QWidget* tops[] = {windows.mainWindow(), windows.resultsWindow(), windows.setupWindow(), windows.settingsWindow()};
    for (const Press& p : kPresses) {
        SCOPED_TRACE(p.objectName);
        QWidget* window = in(tops[p.window]);
        auto* control = window->findChild<QAbstractButton*>(p.objectName);
        ASSERT_TRUE(control);
        // Without this the second row would compare against both filterButtonClick(1) and
        // filterButtonClick(2).
        target.calls.clear();
        gui::click(control);
        EXPECT_EQ(target.calls, Calls{p.action});
    }
}

// Without a mouse: Tab reaches every control of each window, and Space
// presses it.
TEST_F(WindowActions, TabReachesEveryControlAndSpacePressesIt) {
    QWidget* tops[] = {windows.mainWindow(), windows.resultsWindow(), windows.setupWindow(), windows.settingsWindow()};
    for (int w = 0; w < 4; ++w) {
        QWidget* window = in(tops[w]);
        if (w == 2) window->findChild<QComboBox*>("shakingMode")->setCurrentIndex(1);   // the time field takes part
        std::set<std::string> reached;
        // Tab wraps round at the end of the focus chain, so surplus presses only revisit controls,
        // and the set drops the repeats.
        for (int i = 0; i < 40; ++i) {
            gui::key(window, Qt::Key_Tab);
            if (QWidget* focus = QApplication::focusWidget()) reached.insert(focus->objectName().toStdString());
        }
        for (const Press& p : kPresses) {
            if (p.window != w) continue;
            SCOPED_TRACE(p.objectName);
            // An EXPECT, so one unreachable control does not hide the others; the Space check
            // below still runs for it.
            EXPECT_TRUE(reached.count(p.objectName));
            auto* control = window->findChild<QAbstractButton*>(p.objectName);
            ASSERT_TRUE(control);
            // Focus is set directly, so what Space does is tested independently of whether Tab got
            // here.
            control->setFocus();
            ASSERT_TRUE(gui::waitFor([&] { return control->hasFocus(); }));
            target.calls.clear();
            gui::key(window, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            // The action may arrive after the key call has returned, hence the wait before the
            // list is compared.
            EXPECT_TRUE(gui::waitFor([&] { return !target.calls.empty(); }));
            EXPECT_EQ(target.calls, Calls{p.action});
            // The set-up window's buttons close it; the next one needs it back.
            if (!window->isVisible()) in(window);
        }
        window->hide();
    }
}

TEST_F(WindowActions, ADisabledButtonDoesNothing) {
    QWidget* main = in(windows.mainWindow());
    // Disabled through the outlet but clicked on the widget, so this also shows that the outlet's
    // state reaches the real button.
    windows.outlets().MeasureButton->setEnabled(false);
    gui::click(main->findChild<QPushButton*>("MeasureButton"));
    EXPECT_TRUE(target.calls.empty());
}

// The check box acts when the operator clicks it, in either direction, and
// not when the program sets its state.
TEST_F(WindowActions, TheCheckBoxActsOnTheOperatorsClickOnly) {
    QWidget* settings = in(windows.settingsWindow());
    auto* box = settings->findChild<QCheckBox*>("calibOnStart");
    // Both directions are tried; a handler tied to state changes instead of clicks would record
    // two calls here. The box ends at 0, so the first click below must bring it to 1.
    windows.outlets().calibOnStart->setState(1);
    windows.outlets().calibOnStart->setState(0);
    EXPECT_TRUE(target.calls.empty());
    gui::click(box);
    EXPECT_EQ(windows.outlets().calibOnStart->state(), 1);
    gui::click(box);
    EXPECT_EQ(windows.outlets().calibOnStart->state(), 0);
    EXPECT_EQ(target.calls, (Calls{"calibOnStartSwitch", "calibOnStartSwitch"}));
}

TEST_F(WindowActions, TheSetUpWindowsCloseControlReportsItself) {
    QWidget* setup = in(windows.setupWindow());
    // The native window handle exists once the window has been shown, so in() has to come first.
    // Closing through the outlet takes another path, which the next test expects to stay
    // unreported.
    setup->windowHandle()->close();   // what the window manager's close button does
    EXPECT_TRUE(gui::waitFor([&] { return !setup->isVisible(); }));
    EXPECT_EQ(target.calls, Calls{"measurementSetupClosed"});
}

// The program's own close (cancel, confirm) is no close control.
TEST_F(WindowActions, TheProgramClosingTheSetUpWindowIsNotReported) {
    QWidget* setup = windows.setupWindow();
    in(setup);
    // The program can hide the window in two ways, close() and setVisible(false). Both are tried,
    // with a reopening between them, and the call list is checked once at the end for all three
    // steps.
    windows.outlets().MeasNaow->close();
    EXPECT_FALSE(setup->isVisible());
    windows.outlets().MeasNaow->setVisible(true);
    EXPECT_TRUE(gui::waitFor([&] { return setup->isVisible(); }));
    windows.outlets().MeasNaow->setVisible(false);
    EXPECT_FALSE(windows.setupWindow()->isVisible());
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(WindowActions, EscapeCancelsAndEnterConfirmsTheSetUp) {
    QWidget* setup = in(windows.setupWindow());
    auto* time = setup->findChild<QLineEdit*>("shakingTime");
    setup->findChild<QComboBox*>("shakingMode")->setCurrentIndex(1);
    // Return is sent while a text field has the focus, so it must confirm the dialogue without the
    // Start button being focused. The mode is chosen first because the time field takes part only
    // then.
    time->setFocus();
    ASSERT_TRUE(gui::waitFor([&] { return time->hasFocus(); }));
    gui::key(setup, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    gui::key(setup, Qt::Key_Escape);
    EXPECT_EQ(target.calls, (Calls{"doit", "cancelButton"}));
}

TEST_F(WindowActions, ClosingTheMainWindowCallsTheHook) {
    QWidget* main = in(windows.mainWindow());
    main->windowHandle()->close();
    EXPECT_TRUE(gui::waitFor([&] { return !main->isVisible(); }));
    EXPECT_EQ(mainCloses, 1);
    EXPECT_TRUE(target.calls.empty());
}

// One key combination per row; the loop splits it into key and modifiers again for sending.
struct Keys {
    int window;
    QKeyCombination keys;
    const char* action;
};

TEST_F(WindowActions, KeyboardShortcutsPressTheMainButtons) {
    // The same keys mean different things in different windows: Alt+S is settingsButtonClick in
    // window 0 but doit in window 2. The row's window must therefore be active before its keys are
    // sent.
    const Keys table[] = {
        {0, Qt::CTRL | Qt::Key_M, "Measure"},  {0, Qt::ALT | Qt::Key_M, "Measure"},
        {0, Qt::CTRL | Qt::Key_O, "loadData"}, {0, Qt::ALT | Qt::Key_L, "loadData"},
        {0, Qt::CTRL | Qt::Key_Comma, "settingsButtonClick"}, {0, Qt::ALT | Qt::Key_S, "settingsButtonClick"},
        {1, Qt::CTRL | Qt::Key_S, "saveData"}, {1, Qt::CTRL | Qt::Key_C, "copyToClipboard"},
        {1, Qt::CTRL | Qt::Key_P, "printMeas"}, {1, Qt::ALT | Qt::Key_P, "printMeas"},
        {1, Qt::ALT | Qt::Key_E, "exportData"}, {1, Qt::ALT | Qt::Key_D, "exportPdf"},
        {2, Qt::ALT | Qt::Key_S, "doit"},      {3, Qt::ALT | Qt::Key_C, "calibOnStartSwitch"},
        {3, Qt::ALT | Qt::Key_I, "movePlateIN"}, {3, Qt::ALT | Qt::Key_O, "movePlateOUT"},
    };
    QWidget* tops[] = {windows.mainWindow(), windows.resultsWindow(), windows.setupWindow(), windows.settingsWindow()};
    for (const Keys& k : table) {
        SCOPED_TRACE(QKeySequence(k.keys).toString().toStdString() + " " + k.action);
        QWidget* window = in(tops[k.window]);
        target.calls.clear();
        gui::key(window, k.keys.key(), k.keys.keyboardModifiers());
        EXPECT_TRUE(gui::waitFor([&] { return !target.calls.empty(); }));
        EXPECT_EQ(target.calls, Calls{k.action});
    }
}

// The heat-map switch is the window's own business: Alt+H or Space on it
// colours the grid and reaches no action.
TEST_F(WindowActions, TheHeatMapSwitchIsReachedFromTheKeyboard) {
    QWidget* results = in(windows.resultsWindow());
    auto* heatMap = results->findChild<QCheckBox*>("heatMap");
    ASSERT_TRUE(heatMap);
    EXPECT_NE(heatMap->focusPolicy() & Qt::TabFocus, 0);
    target.calls.clear();
    // Pressed twice, so the switch is seen going on and off again; the target must stay silent
    // through both.
    gui::key(results, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(gui::waitFor([&] { return heatMap->isChecked(); }));
    gui::key(results, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(gui::waitFor([&] { return !heatMap->isChecked(); }));
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(WindowActions, TabWalksTheMainWindowFromMeasure) {
    QWidget* main = in(windows.mainWindow());
    main->findChild<QWidget*>("MeasureButton")->setFocus();
    std::vector<std::string> order;
    // The name is noted before Tab is pressed, so the first entry is MeasureButton and the ninth
    // is WL6button; the last Tab goes unrecorded. The filter buttons appear in the order because
    // SetUp enabled them, as Tab skips disabled widgets.
    for (int i = 0; i < 9; ++i) {
        order.push_back(QApplication::focusWidget()->objectName().toStdString());
        gui::key(main, Qt::Key_Tab);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"MeasureButton", "loadButton", "SettingsButton", "WL1button",
                                               "WL2button", "WL3button", "WL4button", "WL5button", "WL6button"}));
}

TEST_F(WindowActions, TabWalksTheSetUpWindowInReadingOrder) {
    QWidget* setup = in(windows.setupWindow());
    setup->findChild<QWidget*>("WaveLengthDropButton")->setFocus();
    setup->findChild<QComboBox*>("shakingMode")->setCurrentIndex(1);   // the time field takes part
    std::vector<std::string> order;
    for (int i = 0; i < 8; ++i) {
        QWidget* focus = QApplication::focusWidget();
        // A number field takes the focus in its text part.
        if (focus->objectName() == QStringLiteral("qt_spinbox_lineedit")) focus = focus->parentWidget();
        order.push_back(focus->objectName().toStdString());
        gui::key(setup, Qt::Key_Tab);
    }
    // With one read the interval and the shaking choice are not used.
    EXPECT_EQ(order, (std::vector<std::string>{"WaveLengthDropButton", "ReferenceWLbutton", "shakingMode",
                                               "shakingTime", "repeatCount", "layoutChoice", "Doit",
                                               "cancelButton"}));
}

}  // namespace
