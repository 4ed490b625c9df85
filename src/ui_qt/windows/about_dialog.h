#pragma once
// Help > About: the program's version, its licence and the reader's port.
#include <QDialog>

class QIcon;
class QLabel;

namespace ui_qt {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);

    // The port the reader was found on; empty while there is none.
    void setReaderPort(const QString& port);

    QLabel* version = nullptr;   // aboutVersion
    QLabel* licence = nullptr;   // aboutLicence
    QLabel* port = nullptr;      // aboutPort

private:
    QString port_;
};

// The program's version, as built.
QString programVersion();

// The program's icon: the desktop theme's, else the one installed beside the
// program (<prefix>/share/icons), else none.
QIcon programIcon();

}  // namespace ui_qt
