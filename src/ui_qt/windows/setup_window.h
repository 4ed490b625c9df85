#pragma once
// The measurement set-up window: measurement and reference filter, shaking
// mode and time, confirm and cancel.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui_qt {

class SetupWindow : public QDialog {
    Q_OBJECT
public:
    explicit SetupWindow(QWidget* parent = nullptr);

    QComboBox* waveLength = nullptr;     // WaveLengthDropButton
    QComboBox* reference = nullptr;      // ReferenceWLbutton
    QComboBox* shakingMode = nullptr;    // shakingMode
    QLineEdit* shakingTime = nullptr;    // shakingTime
    QSpinBox* repeatCount = nullptr;     // repeatCount
    QSpinBox* repeatInterval = nullptr;  // repeatInterval
    QCheckBox* shakeEveryRead = nullptr; // shakeEveryRead
    QComboBox* layoutChoice = nullptr;   // layoutChoice: "None" or a saved layout
    QPushButton* doit = nullptr;         // Doit
    QPushButton* cancel = nullptr;       // cancelButton

    // Runs when the operator closes the window by its close control; the
    // window then closes. Escape presses the cancel button instead.
    std::function<void()> onCloseControl;

    void reject() override;

    // The saved layouts the pop-up offers after "None"; the chosen one stays
    // chosen while it is still offered.
    void setLayoutNames(const std::vector<std::string>& names);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* seconds_ = nullptr;
};

}  // namespace ui_qt
