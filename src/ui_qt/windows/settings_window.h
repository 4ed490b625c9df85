#pragma once
// The settings window: calibrate-on-start, the plate transport and the
// lab's archive server.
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
    QPushButton* archiveServer = nullptr;   // archiveServerButton
    QPushButton* readerAdapter = nullptr;   // readerAdapterButton
    QPushButton* closeButton = nullptr;
};

}  // namespace ui_qt
