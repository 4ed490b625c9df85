/*
 * Joins the windows to the controller in both directions. The constructor builds the windows,
 * wraps their controls in adapters and fills the outlets with pointers to these, which is how the
 * controller reaches the screen. The operator's clicks and menu choices go the other way, to the
 * target given to connectActions and connectMenuExports. The constructor also ties the menu's
 * enabled states to the buttons and registers which input still counts during a pause. The outlets
 * point into this object, so they are good only while it lives.
 */
#include "ui_qt/windows/outlet_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QString>
#include <memory>
#include <utility>

#include "ui_qt/accessibility/accessibility.h"
#include "ui_qt/windows/main_menu.h"
#include "ui_qt/windows/main_window.h"
#include "ui_qt/accessibility/assistive_requests.h"
#include "qtcore/modal_gate.h"
#include "ui_qt/windows/qt_controls.h"
#include "ui_qt/windows/results_window.h"
#include "ui_qt/windows/settings_window.h"
#include "ui_qt/windows/setup_window.h"
#include "ui_qt/windows/translated_cell.h"

namespace ui_qt {

namespace {

// Wraps the widget in an adapter, which the store then owns, and returns a plain pointer for the
// outlets. That pointer stays good when the store grows, since the vector moves its unique_ptrs
// and not the adapters themselves.
template <class Interface, class Adapter, class Widget>
Adapter* keep(std::vector<std::unique_ptr<Interface>>& store, Widget* widget) {
    auto adapter = std::make_unique<Adapter>(widget);
    Adapter* raw = adapter.get();
    store.push_back(std::move(adapter));
    return raw;
}

}  // namespace

OutletWindows::OutletWindows()
    : main_(std::make_unique<MainWindow>()), results_(std::make_unique<ResultsWindow>()) {
    // Both take the main window as parent, so it must exist by now; it also deletes them, which is
    // why they are held as plain pointers.
    setup_ = new SetupWindow(main_.get());
    settings_ = new SettingsWindow(main_.get());

    auto button = [this](QAbstractButton* b) { return keep<ui::Button, ButtonAdapter>(buttons_, b); };
    auto label = [this](QLabel* l) { return keep<ui::TextCell, LabelCell>(cells_, l); };
    auto popUp = [this](QComboBox* c) { return keep<ui::PopUp, PopUpAdapter>(popUps_, c); };
    auto window = [this](QWidget* w) { return keep<ui::Window, WindowAdapter>(windows_, w); };

    core::Outlets& o = outlets_;
    o.WL1button = button(main_->filterButtons[0]);
    o.WL2button = button(main_->filterButtons[1]);
    o.WL3button = button(main_->filterButtons[2]);
    o.WL4button = button(main_->filterButtons[3]);
    o.WL5button = button(main_->filterButtons[4]);
    o.WL6button = button(main_->filterButtons[5]);
    o.SettingsButton = button(main_->settingsButton);
    o.MeasureButton = button(main_->measureButton);
    o.loadButton = button(main_->loadButton);
    // Texts of the core shown in the operator's language.
    auto translated = [this](QLabel* l) { return keep<ui::TextCell, TranslatedLabelCell>(cells_, l); };
    o.InitInfo = translated(main_->initInfo);
    o.StopButton = button(main_->stopButton);
    o.seriesProgress = keep<ui::Progress, ProgressAdapter>(progresses_, main_->seriesProgress);
    o.window = window(main_.get());

    o.measurement = window(results_.get());
    o.Date = label(results_->date);
    o.MeasFilter = translated(results_->measFilter);
    o.RefFilter = translated(results_->refFilter);
    o.copyButton = button(results_->copyButton);
    o.printButton = button(results_->printButton);
    o.saveButton = button(results_->saveButton);
    o.arrayBox = keep<ui::Box, BoxAdapter>(boxes_, results_->arrayBox);
    o.heatMap = keep<ui::CheckBox, CheckBoxAdapter>(checkBoxes_, results_->heatMap);
    // The results window serves as this outlet itself, so there is no adapter to keep.
    o.readOutView = results_.get();
    for (size_t r = 0; r < o.wells.size(); ++r)
        for (size_t c = 0; c < o.wells[r].size(); ++c) {
            // A well's cell is given the results window and its zero-based row and column instead
            // of a label: wells[0][0] gets row 0, column 0. cells_.back() is the cell just stored.
            cells_.push_back(std::make_unique<WellCell>(results_.get(), static_cast<int>(r), static_cast<int>(c)));
            o.wells[r][c] = cells_.back().get();
        }

    o.MeasNaow = window(setup_);
    o.WaveLengthDropButton = popUp(setup_->waveLength);
    o.ReferenceWLbutton = popUp(setup_->reference);
    o.shakingMode = popUp(setup_->shakingMode);
    o.shakingTime = keep<ui::TextCell, LineEditCell>(cells_, setup_->shakingTime);
    o.Doit = button(setup_->doit);
    o.repeatCount = keep<ui::TextCell, SpinBoxCell>(cells_, setup_->repeatCount);
    o.repeatInterval = keep<ui::TextCell, SpinBoxCell>(cells_, setup_->repeatInterval);
    o.shakeEveryRead = keep<ui::CheckBox, CheckBoxAdapter>(checkBoxes_, setup_->shakeEveryRead);
    o.layoutChoice = popUp(setup_->layoutChoice);

    o.PrefsWindow = window(settings_);
    o.calibOnStart = keep<ui::CheckBox, CheckBoxAdapter>(checkBoxes_, settings_->calibOnStart);
    o.plateInButton = button(settings_->plateIn);
    o.plateOutButton = button(settings_->plateOut);

    describeForAssistiveTechnology();

    // The menu follows the buttons: disabled exactly when they are, and only
    // while the button is within the operator's reach. Plate in and out: the
    // settings window is open or can be opened, so the menu never sends a
    // command where the window would not let the operator send one.
    const MainMenuActions& m = main_->menu;
    followButton(m.load, main_->loadButton);
    followButton(m.measure, main_->measureButton);
    followButton(m.settings, main_->settingsButton);
    // Save and Print once there is a result to save: from the first time the
    // results window is shown (after a measurement or a load) on.
    auto resultShown = std::make_shared<bool>(false);
    for (auto [action, button] : {std::pair{m.save, results_->saveButton}, std::pair{m.print, results_->printButton}}) {
        // The lambda below captures this plain copy, because C++17 does not let a lambda capture a
        // structured binding.
        QPushButton* b = button;
        ResultsWindow* window = results_.get();
        // Both actions share one flag, which the closures keep alive after the constructor ends.
        // It is never set back: with the button enabled, Save is off before the window is first
        // shown, on once it is shown, and still on after it is hidden. The window has to be among
        // the watched widgets, since its showing is what sets the flag.
        followEnabled(action, {b, window}, [b, window, resultShown] {
            if (window->isVisible()) *resultShown = true;
            return b->isEnabled() && *resultShown;
        });
    }
    // Export and Export PDF write what Save would: enabled exactly when it is.
    for (QAction* action : {m.exportData, m.exportPdf}) followAction(action, m.save);
    for (auto [action, button] : {std::pair{m.plateIn, settings_->plateIn}, std::pair{m.plateOut, settings_->plateOut}}) {
        QPushButton* b = button;
        QPushButton* settingsButton = main_->settingsButton;
        SettingsWindow* window = settings_;
        // All three widgets are watched because each takes part in the condition. If the plate
        // button is enabled but the settings window is hidden and its button disabled, the entry
        // is off; should the settings button become enabled, it comes on.
        followEnabled(action, {b, settingsButton, window},
                      [b, settingsButton, window] { return b->isEnabled() && (window->isVisible() || settingsButton->isEnabled()); });
    }

    // Looks at onMainWindowClose when the window closes and does not copy it here, so it can be
    // assigned after construction.
    main_->onClose = [this] {
        if (onMainWindowClose) onMainWindowClose();
    };
    keepQuitDuringPauses();
}

// The gate is shared and holds a function made for these windows, so that function is taken out
// before they are destroyed.
OutletWindows::~OutletWindows() { qtcore::ModalGate::instance().setKeptInput({}); }

// Of the input during a pause only the ways out count: closing the main
// window and Quit act once the pause is over, and so does Stop (a click or
// its key), which ends a series only after the read under way anyway.
void OutletWindows::keepQuitDuringPauses() {
    AssistiveRequests::install();
    // The function itself carries nothing out. It returns an empty function for input that does
    // not count, or a closure that does the work later. By then a widget may be gone or disabled,
    // so the closures hold QPointers and test them again when they run.
    qtcore::ModalGate::instance().setKeptInput(
        [main = QPointer<QWidget>(main_.get()), quit = QPointer<QAction>(main_->menu.quit),
         stop = QPointer<QAbstractButton>(main_->stopButton)](QObject* receiver, QEvent* event) -> std::function<void()> {
            if (!main) return {};
            // The close event can arrive at the widget or at its native window, so both are
            // recognised. The closure calls close() afresh, since the event object does not last
            // until then.
            if (event->type() == QEvent::Close && (receiver == main || receiver == main->windowHandle()))
                return [main] {
                    if (main) main->close();
                };
            if (event->type() == QEvent::Shortcut && quit && receiver == quit)
                return [quit] {
                    if (quit && quit->isEnabled()) quit->trigger();
                };
            // Stop's state is tested when the closure runs, not when the operator pressed. If the
            // button has been disabled by then, nothing happens.
            auto pressStop = [stop] {
                if (stop && stop->isEnabled() && stop->isVisible()) stop->click();
            };
            if (event->type() == QEvent::Shortcut && stop && receiver == stop) return pressStop;
            // A mouse event reaches the native window before any button, so the widget under the
            // pointer has to be looked up from the position. Taking just the release makes one
            // click count once.
            if (event->type() == QEvent::MouseButtonRelease && stop && receiver == main->windowHandle()) {
                const QWidget* at = main->childAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                if (at && (at == stop || stop->isAncestorOf(at))) return pressStop;
            }
            return {};
        });
}

void OutletWindows::describeForAssistiveTechnology() {
    for (QPushButton* b : main_->filterButtons) a11y::titledAfterCaption(b);
    a11y::readsItsText(main_->initInfo);
    // The label's parent is the frame around the status line. The comparison with the main window
    // keeps the whole window from being marked as a status bar if the label should ever sit in it
    // directly.
    if (QWidget* frame = main_->initInfo->parentWidget(); frame && frame != main_.get()) a11y::withRole(frame, QAccessible::StatusBar);
    for (QLabel* l : {results_->date, results_->measFilter, results_->refFilter}) a11y::readsItsText(l);
    a11y::withRole(results_->arrayBox, QAccessible::Grouping);
    // The table is found as the parent of the first well. The translation context is spelled out
    // because this class is no QObject with a tr() of its own; "Wells" is looked up among the
    // texts of ResultsWindow.
    if (QWidget* table = results_->wells[0][0]->parentWidget()) a11y::wellTable(table, QCoreApplication::translate("ui_qt::ResultsWindow", "Wells"));
    a11y::clicksOnToggle(settings_->calibOnStart);
    a11y::window(main_.get());
    a11y::window(results_.get());
}

// A second call returns at once, even with another target, because doubled connections would run
// each action twice per click. The lambdas keep the target's address, so it must live as long as
// the controls can send signals.
void OutletWindows::connectActions(core::ActionTarget& target) {
    if (connected_) return;
    connected_ = true;
    core::ActionTarget* t = &target;
    // The button is sender and context at once, so the connection ends with it. The checked state
    // that clicked carries is dropped.
    auto on = [](QAbstractButton* button, auto action) {
        QObject::connect(button, &QAbstractButton::clicked, button, [action] { action(); });
    };

    for (size_t i = 0; i < main_->filterButtons.size(); ++i) {
        // Positions count from 1 and the array from 0: filterButtons[0] calls
        // filterButtonClick(1). The number is captured by value, so each button keeps its own.
        const int position = static_cast<int>(i) + 1;
        on(main_->filterButtons[i], [t, position] { t->filterButtonClick(position); });
    }
    on(main_->measureButton, [t] { t->Measure(); });
    on(main_->settingsButton, [t] { t->settingsButtonClick(); });
    on(main_->loadButton, [t] { t->loadData(); });
    on(main_->stopButton, [t] { t->stopSeries(); });

    on(results_->saveButton, [t] { t->saveData(); });
    on(results_->copyButton, [t] { t->copyToClipboard(); });
    on(results_->printButton, [t] { t->printMeas(); });
    on(results_->exportButton, [t] { t->exportData(); });
    on(results_->exportPdfButton, [t] { t->exportPdf(); });

    // A window that is no longer shown (Start hid it) takes no action.
    SetupWindow* setup = setup_;
    on(setup_->doit, [t, setup] {
        if (setup->isVisible()) t->doit();
    });
    on(setup_->cancel, [t, setup] {
        if (setup->isVisible()) t->cancelButton();
    });
    setup_->onCloseControl = [t] { t->measurementSetupClosed(); };

    // clicked, not toggled: only the operator's click is an action.
    on(settings_->calibOnStart, [t] { t->calibOnStartSwitch(); });
    on(settings_->plateIn, [t] { t->movePlateIN(); });
    on(settings_->plateOut, [t] { t->movePlateOUT(); });

    // The menu reaches the same actions as the buttons, only while enabled.
    auto onMenu = [](QAction* action, auto act) {
        QObject::connect(action, &QAction::triggered, action, [action, act] {
            if (action->isEnabled()) act();
        });
    };
    // Export, Export PDF and Heat map are left to connectMenuExports. Filters, Manual, About and
    // Quit are connected by the main window itself.
    const MainMenuActions& m = main_->menu;
    onMenu(m.load, [t] { t->loadData(); });
    onMenu(m.save, [t] { t->saveData(); });
    onMenu(m.print, [t] { t->printMeas(); });
    onMenu(m.measure, [t] { t->Measure(); });
    onMenu(m.settings, [t] { t->settingsButtonClick(); });
    onMenu(m.plateIn, [t] { t->movePlateIN(); });
    onMenu(m.plateOut, [t] { t->movePlateOUT(); });
}

// Meant to be called once, since each call adds connections: after two, one choice of Export would
// run exportData() twice.
void OutletWindows::connectMenuExports(core::ActionTarget& target) {
    core::ActionTarget* t = &target;
    const MainMenuActions& m = main_->menu;
    // Enabled with Save (see above).
    QObject::connect(m.exportData, &QAction::triggered, m.exportData, [t] { t->exportData(); });
    QObject::connect(m.exportPdf, &QAction::triggered, m.exportPdf, [t] { t->exportPdf(); });
    QCheckBox* heatMap = results_->heatMap;
    m.heatMap->setCheckable(true);
    // The check box holds the state and the menu entry copies it. setChecked() does not emit
    // triggered, so this cannot run in a circle with the connection below.
    QObject::connect(heatMap, &QCheckBox::toggled, m.heatMap, &QAction::setChecked);
    // With both off, choosing the entry first checks the entry itself; click() then checks the
    // box, whose toggled signal sets the entry to the value it already has. click() also emits
    // clicked, so code listening for the operator's click hears the menu too.
    QObject::connect(m.heatMap, &QAction::triggered, m.heatMap, [heatMap, results = results_.get()] {
        results->show();
        heatMap->click();
    });
    // Enabled last, when the entry already has its connections.
    m.heatMap->setEnabled(true);
}

const MainMenuActions& OutletWindows::menu() const { return main_->menu; }
void OutletWindows::setReaderPort(const QString& port) { main_->setReaderPort(port); }
void OutletWindows::setReaderPortSource(std::function<QString()> source) { main_->readerPortSource = std::move(source); }

// These accessors lend pointers; the windows stay owned by this object and go with it.
QWidget* OutletWindows::mainWindow() const { return main_.get(); }
QWidget* OutletWindows::resultsWindow() const { return results_.get(); }
QWidget* OutletWindows::setupWindow() const { return setup_; }
QWidget* OutletWindows::settingsWindow() const { return settings_; }
QWidget* OutletWindows::dataArray() const { return results_->dataArray; }

}  // namespace ui_qt
