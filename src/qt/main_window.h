#pragma once
// The main window: the six filter buttons, measure, load, settings and the
// status line.
#include <QWidget>
#include <array>
#include <functional>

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

    // Runs when the operator closes the window (its close control or the
    // Quit keys); the window then closes.
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace ui_qt
