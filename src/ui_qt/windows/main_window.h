#pragma once
// The main window: the six filter buttons, measure, load, settings and the
// status line.
#include <QWidget>
#include <array>
#include <functional>

#include "ui_qt/windows/main_menu.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui_qt {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    std::array<QPushButton*, 6> filterButtons{};   // WL1button … WL6button
    QPushButton* measureButton = nullptr;           // MeasureButton
    QPushButton* loadButton = nullptr;              // loadButton
    QPushButton* settingsButton = nullptr;          // SettingsButton
    QLabel* initInfo = nullptr;                     // InitInfo
    QPushButton* stopButton = nullptr;              // StopButton
    QProgressBar* seriesProgress = nullptr;         // seriesProgress

    // The menu bar's actions, for connecting (see OutletWindows::connectActions).
    MainMenuActions menu;

    // The port the reader was found on, for Help > About: set, or asked
    // for each time About opens (empty while there is no reader).
    void setReaderPort(const QString& port);
    std::function<QString()> readerPortSource;

    // Help > Manual, Help > About and Reader > Filters: built on first use.
    void showManual();
    void showAbout();
    void showFilters();

    // Runs when the operator closes the window (its close control or the
    // Quit keys); the window then closes.
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString readerPort_;
    class AboutDialog* about_ = nullptr;
    class FiltersDialog* filters_ = nullptr;
    class ManualWindow* manual_ = nullptr;
};

}  // namespace ui_qt
