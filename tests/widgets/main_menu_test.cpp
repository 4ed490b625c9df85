// The main window's menu bar: each action reaches the same action as its
// button, is disabled exactly when that button is, and the keys of the
// desktop work from the keyboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <map>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>

#include "gui_input.h"
#include "ui_qt/windows/about_dialog.h"
#include "ui_qt/windows/main_menu.h"
#include "ui_qt/windows/main_window.h"
#include "ui_qt/windows/manual_window.h"
#include "ui_qt/windows/outlet_windows.h"
#include "recording_target.h"

namespace {

// These tests drive the real menu bar against a recording target: a key press or a trigger goes
// through the QAction, and the name of the call that arrives is read from target.calls. The
// fixture builds fresh windows for each test, wires them to the target and makes the main window
// active, since shortcuts go to the window with the keyboard. Some tests switch the outlets'
// buttons and expect the enabled state of the actions to follow. Others read the text of the
// dialogs, the manual pages or the order of the menus. No result has been shown when a test
// starts, so those that need one call showResults first.
struct MainMenu : ::testing::Test {
    ui_qt::OutletWindows windows;
    RecordingTarget target;
    int mainCloses = 0;

    void SetUp() override {
        windows.connectActions(target);
        windows.onMainWindowClose = [this] { ++mainCloses; };
        ASSERT_TRUE(gui::showActive(windows.mainWindow()));
    }
    // The callback captures this and counts into mainCloses, which is destroyed before windows
    // because members go in reverse order. It is dropped first, so that neither the hiding here
    // nor the windows' destruction can call it.
    void TearDown() override {
        windows.onMainWindowClose = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }
    // Looks the action up by object name among all descendants of the main window. A missing name
    // is only recorded as a failure and null is returned, so a caller that dereferences the result
    // would crash after the message.
    QAction* action(const char* name) {
        auto* a = windows.mainWindow()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    const core::Outlets& o() { return windows.outlets(); }
    // A result shown, as after a measurement or a load.
    void showResults() {
        // Showing the window once is what counts: the actions stay enabled after it is hidden. The
        // main window is then activated again, so that the keys that follow reach its shortcuts.
        windows.resultsWindow()->show();
        windows.resultsWindow()->hide();
        ASSERT_TRUE(gui::showActive(windows.mainWindow()));
    }
};

struct Key {
    const char* action;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The exact string RecordingTarget puts into calls when the action arrives.
    const char* call;
};

// The keys as the desktop binds them (Qt's key scheme on this platform).
const Key kKeys[] = {
    {"measureAction", Qt::Key_M, Qt::ControlModifier, "Measure"},
    {"loadAction", Qt::Key_O, Qt::ControlModifier, "loadData"},
    {"saveAction", Qt::Key_S, Qt::ControlModifier, "saveData"},
    {"printAction", Qt::Key_P, Qt::ControlModifier, "printMeas"},
    {"settingsAction", Qt::Key_Comma, Qt::ControlModifier, "settingsButtonClick"},
    {"plateInAction", Qt::Key_I, Qt::ControlModifier, "movePlateIN"},
    {"plateOutAction", Qt::Key_U, Qt::ControlModifier, "movePlateOUT"},
};

// Save and Print are disabled without a result, hence showResults first. The whole vector is
// compared, so a key that fires twice or reaches a second action fails as well.
TEST_F(MainMenu, EachKeyReachesTheButtonsAction) {
    showResults();
    for (const Key& k : kKeys) {
        SCOPED_TRACE(k.action);
        target.calls.clear();
        ASSERT_TRUE(action(k.action)->isEnabled());
        gui::key(windows.mainWindow(), k.key, k.modifiers);
        EXPECT_EQ(target.calls, std::vector<std::string>{k.call});
    }
}

TEST_F(MainMenu, ActionsAreDisabledExactlyWhenTheirButtonsAre) {
    // The controller flips the idle buttons through the ui seam.
    o().MeasureButton->setEnabled(false);
    // The plate actions have no button in the main window. They depend on the settings window
    // being visible or SettingsButton being enabled, and here neither holds.
    o().loadButton->setEnabled(false);
    o().SettingsButton->setEnabled(false);
    EXPECT_FALSE(action("measureAction")->isEnabled());
    EXPECT_FALSE(action("loadAction")->isEnabled());
    EXPECT_FALSE(action("settingsAction")->isEnabled());
    // Out of reach: the settings window is closed and cannot be opened.
    EXPECT_FALSE(action("plateInAction")->isEnabled());
    EXPECT_FALSE(action("plateOutAction")->isEnabled());

    // Save and Print are left out of the key presses because they depend on a shown result, not on
    // the three buttons switched off above.
    target.calls.clear();
    for (const Key& k : kKeys)
        if (std::string(k.action) != "saveAction" && std::string(k.action) != "printAction")
            gui::key(windows.mainWindow(), k.key, k.modifiers);
    action("measureAction")->trigger();
    // The streamed front() is evaluated only when the expectation fails, and then calls has at
    // least one entry.
    EXPECT_TRUE(target.calls.empty()) << target.calls.front();

    // With the settings window open its plate buttons are within reach.
    windows.settingsWindow()->show();
    // SettingsButton is still off here, so the open window alone enables the action, and hiding
    // the window disables it again.
    EXPECT_TRUE(action("plateInAction")->isEnabled());
    windows.settingsWindow()->hide();
    EXPECT_FALSE(action("plateInAction")->isEnabled());

    o().MeasureButton->setEnabled(true);
    o().loadButton->setEnabled(true);
    o().SettingsButton->setEnabled(true);
    for (const char* name : {"measureAction", "loadAction", "settingsAction", "plateInAction", "plateOutAction"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
}

// Save, Print and the exports write or print the shown result: none of them
// before there is one, and the exports exactly when Save.
TEST_F(MainMenu, SavePrintAndExportsOnceThereIsAResult) {
    const char* const writers[] = {"saveAction", "printAction", "exportAction", "exportPdfAction"};
    for (const char* name : writers) EXPECT_FALSE(action(name)->isEnabled()) << name;
    gui::key(windows.mainWindow(), Qt::Key_S, Qt::ControlModifier);
    gui::key(windows.mainWindow(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(target.calls.empty());
    showResults();
    // The results window closed again, its result can still be saved.
    for (const char* name : writers) EXPECT_TRUE(action(name)->isEnabled()) << name;
    // Print is not in the two lists that follow: only Save and the exports are tied to saveButton.
    o().saveButton->setEnabled(false);
    for (const char* name : {"saveAction", "exportAction", "exportPdfAction"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    o().saveButton->setEnabled(true);
    for (const char* name : {"saveAction", "exportAction", "exportPdfAction"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
}

TEST_F(MainMenu, TheOtherWindowsActionsWaitDisabledUnderTheirNames) {
    const ui_qt::MainMenuActions& m = windows.menu();
    const std::pair<QAction*, const char*> waiting[] = {
        {m.exportData, "exportAction"}, {m.exportPdf, "exportPdfAction"},
        {m.history, "historyAction"}, {m.heatMap, "heatMapAction"}, {m.series, "seriesAction"}};
    for (auto [a, name] : waiting) {
        EXPECT_EQ(a->objectName(), name);
        EXPECT_FALSE(a->isEnabled()) << name;
        // The pointer in the menu struct and the one found by name must be the same object, so a
        // second action under the same name would show up here.
        EXPECT_EQ(action(name), a);
    }
}

TEST_F(MainMenu, MenusHoldTheirActionsInOrder) {
    QStringList menus;
    auto* bar = windows.mainWindow()->findChild<QMenuBar*>(QStringLiteral("menuBar"));
    ASSERT_NE(bar, nullptr);
    for (QAction* top : bar->actions()) {
        QStringList items;
        // Separators are skipped, so they may move without failing the test. Every entry of the
        // bar must have a menu, as menu() is dereferenced unchecked.
        for (QAction* a : top->menu()->actions())
            if (!a->isSeparator()) items << a->objectName();
        menus << top->text() + u':' + items.join(u',');
    }
    // One line per menu, made of its title with the mnemonic's ampersand, a colon and the object
    // names. A new, renamed or moved action has to be changed here too.
    EXPECT_EQ(menus.join(u'\n').toStdString(),
              "&File:loadAction,saveAction,exportAction,printAction,exportPdfAction,quitAction\n"
              "&Reader:measureAction,plateInAction,plateOutAction,filtersAction,settingsAction\n"
              "&View:historyAction,heatMapAction,seriesAction,layoutsAction\n"
              "&Help:manualAction,aboutAction");
}

TEST_F(MainMenu, QuitClosesTheMainWindowAsItsCloseControlDoes) {
    gui::key(windows.mainWindow(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(mainCloses, 1);
    EXPECT_FALSE(windows.mainWindow()->isVisible());
}

TEST_F(MainMenu, AboutShowsVersionLicenceAndTheReadersPort) {
    windows.setReaderPort(QStringLiteral("ttyUSB0 (usb-FTDI_FT232R-if00-port0)"));
    action("aboutAction")->trigger();
    auto* about = windows.mainWindow()->findChild<QWidget*>(QStringLiteral("aboutDialog"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    auto text = [about](const char* name) { return about->findChild<QLabel*>(QString::fromLatin1(name))->text().toStdString(); };
    EXPECT_EQ(text("aboutVersion"), "Version " + ui_qt::programVersion().toStdString());
    // Both sides of the comparison above come from programVersion(), so it would also pass with
    // the fallback text; this line rules that out.
    EXPECT_NE(ui_qt::programVersion(), QStringLiteral("unknown"));
    EXPECT_NE(text("aboutLicence").find("GPL-3.0-or-later"), std::string::npos);
    EXPECT_EQ(text("aboutPort"), "Reader: ttyUSB0 (usb-FTDI_FT232R-if00-port0)");
    // The dialog is still open, so its label has to follow the change at once. An empty port reads
    // as not connected.
    windows.setReaderPort(QString());
    EXPECT_EQ(text("aboutPort"), "Reader: not connected");
}

TEST_F(MainMenu, FiltersListsThePositionsAsTheButtonsShowThem) {
    // A title of "-" stands for an empty position and is listed as "no filter". "A&B" checks that
    // an ampersand, which marks a mnemonic in button text, comes through unchanged.
    const char* titles[] = {"405nm", "450nm", "-", "620nm", "A&B", "-"};
    const auto buttons = o().filterButtons();
    for (size_t i = 0; i < 6; ++i) buttons[i]->setTitle(titles[i]);
    action("filtersAction")->trigger();
    auto* dialog = windows.mainWindow()->findChild<QWidget*>(QStringLiteral("filtersDialog"));
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> shown;
    for (int i = 1; i <= 6; ++i)
        shown.push_back(dialog->findChild<QLabel*>(QStringLiteral("filterPosition%1").arg(i))->text().toStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{"405nm", "450nm", "no filter", "620nm", "A&B", "no filter"}));
    // Shown again after the next filter check: read afresh.
    dialog->hide();
    // Buttons count from 0 and labels from 1, so buttons[2] is filterPosition3, which read "no
    // filter" before. The same dialog pointer is used again, so the dialog must outlive being
    // hidden.
    buttons[2]->setTitle("492nm");
    action("filtersAction")->trigger();
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("filterPosition3"))->text(), QStringLiteral("492nm"));
}

// The manual, in both languages, names every key of the menu, the Stop
// button's key, and has the sections on repeated reads and the series.
TEST_F(MainMenu, TheManualListsEveryKeyAndTheSeries) {
    struct Manual {
        const char* file;
        const char* control;   // how the manual spells Ctrl
        const char* stop;
    };
    for (const Manual& m : {Manual{"index.html", "Ctrl", "Alt+T"}, Manual{"index.de.html", "Strg", "Alt+P"}}) {
        SCOPED_TRACE(m.file);
        QFile file(QStringLiteral(PLATEREADER_SOURCE_DIR "/docs/manual/") + QLatin1String(m.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        const QString keys = html.mid(html.indexOf(QLatin1String("id=\"keys\"")));
        // Walks the actions themselves rather than kKeys, so a shortcut added to the menu fails
        // here until both pages list it. Actions without a shortcut are skipped.
        for (QAction* a : windows.mainWindow()->findChildren<QAction*>()) {
            if (a->shortcut().isEmpty()) continue;
            // PortableText gives the same spelling under any locale, such as "Ctrl+M", which the
            // replacement turns into "Strg+M" for the German page.
            QString key = a->shortcut().toString(QKeySequence::PortableText);
            key.replace(QLatin1String("Ctrl"), QLatin1String(m.control));
            if (QString(m.control) == "Strg") key.replace(QLatin1String("Shift"), QLatin1String("Umschalt"));
            EXPECT_TRUE(keys.contains("<kbd>" + key + "</kbd>")) << key.toStdString() << " for " << a->objectName().toStdString();
        }
        // Stop's key belongs to a button and not to a QAction, so the loop above does not find it.
        EXPECT_TRUE(keys.contains(QStringLiteral("<kbd>%1</kbd>").arg(QLatin1String(m.stop))));
        for (const char* section : {"id=\"repeat\"", "id=\"series\""}) EXPECT_TRUE(html.contains(section)) << section;
    }
}

// History, Series and Export reach the program from whichever of its
// windows has the keyboard.
TEST_F(MainMenu, HistorySeriesAndExportKeysWorkInEveryWindow) {
    const ui_qt::MainMenuActions& m = windows.menu();
    struct Key {
        QAction* action;
        Qt::Key key;
    };
    const Key keys[] = {{m.history, Qt::Key_H}, {m.series, Qt::Key_R}, {m.exportData, Qt::Key_E}};
    std::map<QAction*, int> triggered;
    for (const Key& k : keys) {
        // These actions start disabled, and a disabled action's shortcut does not fire.
        k.action->setEnabled(true);
        // The map is local and captured by reference, so nothing may trigger these actions once
        // the test body has returned.
        QObject::connect(k.action, &QAction::triggered, [&triggered, a = k.action] { ++triggered[a]; });
    }
    QWidget* others[] = {windows.resultsWindow(), windows.setupWindow(), windows.settingsWindow(), windows.mainWindow()};
    for (QWidget* window : others) {
        SCOPED_TRACE(window->objectName().toStdString());
        ASSERT_TRUE(gui::showActive(window));
        for (const Key& k : keys) {
            const int before = triggered[k.action];
            gui::key(window, k.key, Qt::ControlModifier);
            // Exactly one more than before: a shortcut registered twice for a window would either
            // not fire, being ambiguous, or count twice.
            EXPECT_EQ(triggered[k.action], before + 1) << k.action->objectName().toStdString();
        }
        // Hidden before the next round, so that the window just tested cannot take the next one's
        // keys.
        window->hide();
    }
}

TEST_F(MainMenu, ManualOpensOfflineFromF1) {
    gui::key(windows.mainWindow(), Qt::Key_F1);
    auto* manual = windows.mainWindow()->findChild<QWidget*>(QStringLiteral("manualWindow"));
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->isVisible());
    auto* browser = manual->findChild<QTextBrowser*>(QStringLiteral("manualBrowser"));
    EXPECT_TRUE(browser->source().isLocalFile()) << browser->source().toString().toStdString();
    // Plain text leaves out the markup, so a topic counts only if the reader can see it. The
    // topics are English, so this expects the English page.
    const QString text = browser->toPlainText();
    for (const char* topic : {"Shaking", "Filters", "Results", "Archive", "Export", "Faults and what to do", "dialout"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(topic))) << topic;
}

}  // namespace

namespace {

TEST(ManualPages, TheOperatorsLanguageFirstThenEnglish) {
    struct Case {
        QStringList languages;
        const char* page;
    };
    // The first language decides and its region is ignored: "de-DE" gives the German page, while
    // "de" in second place after "en-GB" does not. An unsupported language or an empty list falls
    // back to index.html.
    const Case cases[] = {
        {{"de-DE", "en-US"}, "index.de.html"},
        {{"de"}, "index.de.html"},
        {{"en-GB", "de"}, "index.html"},   // no English page of its own: the default one
        {{"fr-FR"}, "index.html"},
        {{}, "index.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages.join(u',').toStdString());
        const QString path = ui_qt::manualIndexPath(c.languages);
        // The leading slash makes the whole file name match, not just its ending.
        EXPECT_TRUE(path.endsWith(QStringLiteral("/") + QString::fromLatin1(c.page))) << path.toStdString();
    }
}

}  // namespace
