/*
 * Opens the save and load dialogs without blocking: begin() shows the dialog and returns, and the
 * answer arrives later through the completion. A chosen file also sets the folder in which the
 * next dialog starts.
 */
#include "qt/qt_panels.h"

#include <QCoreApplication>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>

namespace ui_qt {

QtPanels::QtPanels(QWidget* parent)
    : parent_(parent), native_(qEnvironmentVariable("PLATEREADER_QT_FILE_DIALOG") != QStringLiteral("1")) {
    directory_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be reported without existing on disk; the home folder then takes
    // its place.
    if (directory_.isEmpty() || !QDir(directory_).exists()) directory_ = QDir::homePath();
}

void QtPanels::beginSave(const std::string& proposedName, ui::PanelCompletion done) {
    begin(true, proposedName, std::move(done));
}

void QtPanels::beginOpen(ui::PanelCompletion done) { begin(false, {}, std::move(done)); }

// The dialog lives on the heap because it outlasts this call; it deletes itself once closed.
void QtPanels::begin(bool save, const std::string& proposedName, ui::PanelCompletion done) {
    auto* dialog = new QFileDialog(parent_, save ? QCoreApplication::translate("Panels", "Save Result") : QCoreApplication::translate("Panels", "Load Result"),
                                   directory_);
    dialog->setObjectName(save ? QStringLiteral("savePanel") : QStringLiteral("openPanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setOption(QFileDialog::DontUseNativeDialog, !native_);
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(QString::fromStdString(proposedName));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }

    // finished comes once, for every way the dialog ends.
    auto completion = std::make_shared<ui::PanelCompletion>(std::move(done));
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, completion](int result) {
        std::optional<std::string> path;
        const QStringList files = dialog->selectedFiles();
        // A dialog that was cancelled may still have a file selected, so the result is checked
        // too. Otherwise path stays empty, which tells the completion that nothing was chosen.
        if (result == QDialog::Accepted && !files.isEmpty()) {
            path = QDir::toNativeSeparators(files.front()).toStdString();
            // Set before the completion runs, so a panel opened from there already starts here:
            // after "/data/run/a.txt" it is "/data/run".
            directory_ = QFileInfo(files.front()).absolutePath();
        }
        // Moved out before the call, so it cannot run twice, and what it captured is let go when
        // this handler ends.
        ui::PanelCompletion run = std::move(*completion);
        *completion = nullptr;
        if (run) run(path);
    });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace ui_qt
