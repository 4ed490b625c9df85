#pragma once
// The settings window: calibrate-on-start and the plate transport.
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace ui_qt {

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    QCheckBox* calibOnStart = nullptr;   // calibOnStart
    QPushButton* plateIn = nullptr;      // movePlateIN
    QPushButton* plateOut = nullptr;     // movePlateOUT
    QPushButton* closeButton = nullptr;
};

}  // namespace ui_qt
