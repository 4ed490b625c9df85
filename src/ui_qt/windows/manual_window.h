#pragma once
// Help > Manual: the user manual shipped with the program, read offline.
#include <QString>
#include <QStringList>
#include <QWidget>

class QTextBrowser;

namespace ui_qt {

class ManualWindow : public QWidget {
    Q_OBJECT
public:
    explicit ManualWindow(QWidget* parent = nullptr);

    // Loads the manual on first use; says where it was looked for when it
    // is not there.
    void open();

    QTextBrowser* browser = nullptr;   // manualBrowser
};

// Where the manual's start page is: installed beside the program, else the
// source tree it was built from; the operator's language first. Empty when
// none is there.
QString manualIndexPath(const QStringList& uiLanguages);
// The folders looked in, in order.
QStringList manualFolders();

}  // namespace ui_qt
