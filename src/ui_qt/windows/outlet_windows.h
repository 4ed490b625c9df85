#pragma once
// Builds the four windows, owns the adapters over their controls, hands out
// the outlets and connects the controls to the controller's actions.
#include <functional>
#include <memory>
#include <vector>

#include "core/action_target.h"
#include "core/outlets.h"
#include "core/controls.h"

class QString;
class QWidget;

namespace ui_qt {

class MainWindow;
class ResultsWindow;
class SetupWindow;
class SettingsWindow;
struct MainMenuActions;

class OutletWindows {
public:
    // Builds the windows, all hidden; nothing is connected yet.
    OutletWindows();
    ~OutletWindows();
    OutletWindows(const OutletWindows&) = delete;
    OutletWindows& operator=(const OutletWindows&) = delete;

    // Every pointer set, all 96 wells included.
    const core::Outlets& outlets() const { return outlets_; }

    // Buttons, the check box (when the operator clicks it) and the set-up
    // window's close control reach `target`. Call once.
    void connectActions(core::ActionTarget& target);

    // Runs when the operator closes the main window (close control or the
    // Quit keys), before it closes.
    std::function<void()> onMainWindowClose;

    QWidget* mainWindow() const;
    QWidget* resultsWindow() const;
    QWidget* setupWindow() const;
    QWidget* settingsWindow() const;
    QWidget* dataArray() const;
    SetupWindow& setup() const { return *setup_; }
    ResultsWindow& results() const { return *results_; }
    SettingsWindow& settings() const { return *settings_; }

    // The menu's Export, Export PDF and Heat map entries, which the
    // program connects once the results window's exports are taken on.
    void connectMenuExports(core::ActionTarget& target);

    // The main window's menu actions. Load, Save, Print, Measure, Plate
    // in/out and Settings reach the target through connectActions and are
    // enabled exactly when their buttons are and within reach (Save and
    // Print once a result has been shown, Plate in/out while the settings
    // window is open or can be opened); Quit closes the main window. Export,
    // Export PDF, History and Heat map are disabled until their windows
    // connect and enable them.
    const MainMenuActions& menu() const;
    // The reader's port, shown in Help > About: set once, or asked for
    // each time About opens.
    void setReaderPort(const QString& port);
    void setReaderPortSource(std::function<QString()> source);

private:
    // Marks the widgets that need more than Qt's own accessible interfaces.
    void describeForAssistiveTechnology();
    void keepQuitDuringPauses();

    // The main window owns the set-up and settings windows; the results
    // window stands on its own. The adapters go before the widgets.
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<ResultsWindow> results_;
    SetupWindow* setup_ = nullptr;
    SettingsWindow* settings_ = nullptr;

    std::vector<std::unique_ptr<ui::TextCell>> cells_;
    std::vector<std::unique_ptr<ui::Button>> buttons_;
    std::vector<std::unique_ptr<ui::PopUp>> popUps_;
    std::vector<std::unique_ptr<ui::CheckBox>> checkBoxes_;
    std::vector<std::unique_ptr<ui::Window>> windows_;
    std::vector<std::unique_ptr<ui::Box>> boxes_;
    std::vector<std::unique_ptr<ui::Progress>> progresses_;
    core::Outlets outlets_;
    bool connected_ = false;
};

}  // namespace ui_qt
