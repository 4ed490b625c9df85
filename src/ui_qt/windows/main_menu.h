#pragma once
// The main window's menu bar. Every action carries its outlet name as
// objectName; the ones whose windows are built elsewhere (Export, Export PDF,
// History, Heat map) start disabled and wait for a connection; Export and
// Export PDF are then enabled exactly when Save is.
#include <QObject>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QAction;
class QMenuBar;
class QWidget;

namespace ui_qt {

struct MainMenuActions {
    // File
    QAction* load = nullptr;        // loadAction
    QAction* save = nullptr;        // saveAction
    QAction* exportData = nullptr;  // exportAction (disabled until connected)
    QAction* print = nullptr;       // printAction
    QAction* exportPdf = nullptr;   // exportPdfAction (disabled until connected)
    QAction* quit = nullptr;        // quitAction
    // Reader
    QAction* measure = nullptr;     // measureAction
    QAction* plateIn = nullptr;     // plateInAction
    QAction* plateOut = nullptr;    // plateOutAction
    QAction* filters = nullptr;     // filtersAction
    QAction* settings = nullptr;    // settingsAction
    // View
    QAction* history = nullptr;     // historyAction (disabled until connected)
    QAction* heatMap = nullptr;     // heatMapAction (disabled until connected)
    QAction* series = nullptr;      // seriesAction (disabled until connected)
    QAction* layouts = nullptr;     // layoutsAction (disabled until connected)
    // Help
    QAction* manual = nullptr;      // manualAction
    QAction* about = nullptr;       // aboutAction
};

// Builds the menus into a new menu bar owned by `window`.
QMenuBar* buildMainMenu(QWidget* window, MainMenuActions& actions);

// Keeps `action` enabled exactly while `enabled()` holds, looked at again
// whenever one of `watched` is enabled, disabled, shown or hidden.
void followEnabled(QAction* action, std::initializer_list<QWidget*> watched, std::function<bool()> enabled);
// The common case: the action is enabled exactly when the button is.
void followButton(QAction* action, QAbstractButton* button);
// `action` is enabled exactly when `leader` is.
void followAction(QAction* action, QAction* leader);

}  // namespace ui_qt
