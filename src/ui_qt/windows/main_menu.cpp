/*
 * Builds the main window's menu bar and keeps menu actions enabled in step with the widgets or
 * actions they stand for. buildMainMenu creates the actions and hands them out through the
 * MainMenuActions struct; what they do when triggered is not connected here. The follow functions
 * are then applied to single actions: followEnabled re-evaluates a condition when watched widgets
 * change, followButton is its case for one button, and followAction copies another action's state.
 */
#include "ui_qt/windows/main_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace ui_qt {

namespace {

// The menu owns the action. The first key in the list becomes the action's primary shortcut, the
// one its tooltip shows later.
QAction* add(QMenu* menu, const char* objectName, const QString& text, const QList<QKeySequence>& keys = {}) {
    auto* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(objectName));
    if (!keys.isEmpty()) action->setShortcuts(keys);
    return action;
}

QList<QKeySequence> standard(QKeySequence::StandardKey key, const QKeySequence& fallback = {}) {
    // The platform may bind several keys to one command, and all of them are kept. The fallback is
    // used just when the list is empty: Quit then gets Ctrl+Q.
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // Key schemes without a binding for this key (as on the offscreen
    // platform for Quit) get the usual one of the desktop.
    if (keys.isEmpty() && !fallback.isEmpty()) keys << fallback;
    return keys;
}

// Starts an action disabled, which also keeps its shortcut from triggering it until something
// enables it.
QAction* notYet(QAction* action) {
    action->setEnabled(false);
    return action;
}

// Looks at the watched widgets' state changes on the action's behalf.
class EnabledFollower : public QObject {
public:
    // Being a child of the action, the follower is deleted with it and needs no other owner. The
    // update() here sets the starting state, since the watched widgets may send no event for a
    // long time.
    EnabledFollower(QAction* action, std::function<bool()> enabled)
        : QObject(action), action_(action), enabled_(std::move(enabled)) {
        update();
    }
    void update() {
        if (action_) action_->setEnabled(enabled_());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The condition is evaluated again on these three events alone. One that depends on
        // anything else goes stale until a watched widget is next enabled, disabled, shown or
        // hidden.
        switch (event->type()) {
            case QEvent::EnabledChange:
            case QEvent::Show:
            case QEvent::Hide:
                update();
                break;
            default:
                break;
        }
        // The event is observed and passed on, so the watched widget still handles it as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QAction> action_;
    std::function<bool()> enabled_;
};

}  // namespace

QMenuBar* buildMainMenu(QWidget* window, MainMenuActions& a) {
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("menuBar"));

    QMenu* file = bar->addMenu(QCoreApplication::translate("MainMenu", "&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    a.load = add(file, "loadAction", QCoreApplication::translate("MainMenu", "&Load…"), standard(QKeySequence::Open));
    a.save = add(file, "saveAction", QCoreApplication::translate("MainMenu", "&Save…"), standard(QKeySequence::Save));
    a.exportData = notYet(add(file, "exportAction", QCoreApplication::translate("MainMenu", "&Export…"), {QKeySequence(Qt::CTRL | Qt::Key_E)}));
    file->addSeparator();
    a.print = add(file, "printAction", QCoreApplication::translate("MainMenu", "&Print…"), standard(QKeySequence::Print));
    a.exportPdf = notYet(add(file, "exportPdfAction", QCoreApplication::translate("MainMenu", "Export as P&DF…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}));
    file->addSeparator();
    a.quit = add(file, "quitAction", QCoreApplication::translate("MainMenu", "&Quit"), standard(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    // Quit works from any of the program's windows, not just the one holding the menu bar.
    a.quit->setShortcutContext(Qt::ApplicationShortcut);
    // On macOS the role moves the entry into the application menu. Setting it outright avoids Qt's
    // guess from the entry's text, which translation would change.
    a.quit->setMenuRole(QAction::QuitRole);

    QMenu* reader = bar->addMenu(QCoreApplication::translate("MainMenu", "&Reader"));
    reader->setObjectName(QStringLiteral("readerMenu"));
    a.measure = add(reader, "measureAction", QCoreApplication::translate("MainMenu", "&Measure…"), {QKeySequence(Qt::CTRL | Qt::Key_M)});
    reader->addSeparator();
    a.plateIn = add(reader, "plateInAction", QCoreApplication::translate("MainMenu", "Plate &in"), {QKeySequence(Qt::CTRL | Qt::Key_I)});
    a.plateOut = add(reader, "plateOutAction", QCoreApplication::translate("MainMenu", "Plate &out"), {QKeySequence(Qt::CTRL | Qt::Key_U)});
    reader->addSeparator();
    a.filters = add(reader, "filtersAction", QCoreApplication::translate("MainMenu", "&Filters…"));
    a.settings = add(reader, "settingsAction", QCoreApplication::translate("MainMenu", "&Settings…"),
                     standard(QKeySequence::Preferences, QKeySequence(Qt::CTRL | Qt::Key_Comma)));
    a.settings->setMenuRole(QAction::PreferencesRole);

    QMenu* view = bar->addMenu(QCoreApplication::translate("MainMenu", "&View"));
    view->setObjectName(QStringLiteral("viewMenu"));
    a.history = notYet(add(view, "historyAction", QCoreApplication::translate("MainMenu", "&History"), {QKeySequence(Qt::CTRL | Qt::Key_H)}));
    a.heatMap = notYet(add(view, "heatMapAction", QCoreApplication::translate("MainMenu", "Heat &map"), {QKeySequence(Qt::CTRL | Qt::Key_K)}));
    a.series = notYet(add(view, "seriesAction", QCoreApplication::translate("MainMenu", "&Series"), {QKeySequence(Qt::CTRL | Qt::Key_R)}));
    a.layouts = notYet(add(view, "layoutsAction", QCoreApplication::translate("MainMenu", "Plate &Layouts…"), {QKeySequence(Qt::CTRL | Qt::Key_L)}));

    // These reach the program from any of its windows (the history, the
    // series window, a result), not only from the main window.
    for (QAction* action : {a.exportData, a.history, a.series}) action->setShortcutContext(Qt::ApplicationShortcut);

    QMenu* help = bar->addMenu(QCoreApplication::translate("MainMenu", "&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    a.manual = add(help, "manualAction", QCoreApplication::translate("MainMenu", "&Manual"), standard(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
    a.about = add(help, "aboutAction", QCoreApplication::translate("MainMenu", "&About Plate Reader"));
    a.about->setMenuRole(QAction::AboutRole);

    // Every action must be in this list to get its tooltip. "Export as P&DF…" with Ctrl+Shift+E
    // becomes "Export as PDF (Ctrl+Shift+E)"; an action without a shortcut gets the bare text. The
    // tooltip is set once and does not follow later changes of text or keys.
    for (QAction* action : {a.load, a.save, a.exportData, a.print, a.exportPdf, a.quit, a.measure, a.plateIn,
                            a.plateOut, a.filters, a.settings, a.history, a.heatMap, a.series, a.layouts, a.manual, a.about}) {
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        // text() returns a copy, so removing the mnemonic and the ellipsis leaves the menu entry
        // as it was.
        QString tip = action->text().remove(u'&').remove(QStringLiteral("…"));
        if (!keys.isEmpty()) tip += QStringLiteral(" (") + keys + QStringLiteral(")");
        action->setToolTip(tip);
    }
    return bar;
}

// The watched widgets must not be null. The condition runs once at once and may run as long as the
// action lives, so what it captures has to stay valid or be guarded, as followButton does with a
// QPointer.
void followEnabled(QAction* action, std::initializer_list<QWidget*> watched, std::function<bool()> enabled) {
    auto* follower = new EnabledFollower(action, std::move(enabled));
    for (QWidget* w : watched) w->installEventFilter(follower);
}

void followButton(QAction* action, QAbstractButton* button) {
    // isEnabled() is also false while a parent of the button is disabled, and Qt sends
    // EnabledChange to the children then, so the action follows that case too.
    QPointer<QAbstractButton> b(button);
    followEnabled(action, {button}, [b] { return b && b->isEnabled(); });
}

void followAction(QAction* action, QAction* leader) {
    // enabledChanged reports changes alone, so the leader's present state is copied first; without
    // this the two could differ until the leader next changes.
    action->setEnabled(leader->isEnabled());
    QObject::connect(leader, &QAction::enabledChanged, action, &QAction::setEnabled);
}

}  // namespace ui_qt
