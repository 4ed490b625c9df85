/*
 * Runs file dialogs without blocking and reports each outcome through a completion. Saving and
 * opening share begin, while beginSaveAs builds its own dialog because it also reports which name
 * filter was chosen. In both, the finished handler reads the choice, stores its folder in
 * directory_ for the next dialog, then calls the completion with the choice, or with an empty
 * optional after a cancel. The handlers write directory_ through this object, so it must outlive
 * its open dialogs.
 */
#include "ui_qt/windows/qt_panels.h"

#include <QCoreApplication>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <memory>

#include "qtcore/core_texts.h"

namespace ui_qt {

// Only the exact value "1" turns native dialogs off; "true" or an unset variable leaves them on.
QtPanels::QtPanels(QWidget* parent)
    : parent_(parent), native_(qEnvironmentVariable("PLATEREADER_QT_FILE_DIALOG") != QStringLiteral("1")) {
    directory_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name no documents folder, or one that was never created; the home folder
    // stands in.
    if (directory_.isEmpty() || !QDir(directory_).exists()) directory_ = QDir::homePath();
}

void QtPanels::beginSave(const std::string& proposedName, ui::PanelCompletion done) {
    begin(true, proposedName, std::move(done));
}

void QtPanels::beginOpen(ui::PanelCompletion done) { begin(false, {}, std::move(done)); }

void QtPanels::begin(bool save, const std::string& proposedName, ui::PanelCompletion done) {
    auto* dialog = new QFileDialog(parent_, save ? QCoreApplication::translate("Panels", "Save Result") : QCoreApplication::translate("Panels", "Load Result"),
                                   directory_);
    dialog->setObjectName(save ? QStringLiteral("savePanel") : QStringLiteral("openPanel"));
    // No pointer to the dialog is kept, so it has to free itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    // Qt wants this option set before the other properties, since it decides which dialog receives
    // them.
    dialog->setOption(QFileDialog::DontUseNativeDialog, !native_);
    // Result files first; any file can still be chosen.
    dialog->setNameFilters({QCoreApplication::translate("Panels", "Result files (*.txt)"),
                            QCoreApplication::translate("Panels", "All files (*)")});
    if (save) {
        // AnyFile accepts a name that does not exist yet; ExistingFile below insists on one that
        // does.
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
        // A cancelled dialog may still have a file selected, so the result is checked as well as
        // the list.
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty()) {
            path = QDir::toNativeSeparators(files.front()).toStdString();
            // Updated before the completion runs, so a panel opened from inside it already starts
            // in this folder.
            directory_ = QFileInfo(files.front()).absolutePath();
        }
        // Moved out and cleared before the call, so the completion cannot run twice and what it
        // captured is released when this handler ends.
        ui::PanelCompletion run = std::move(*completion);
        *completion = nullptr;
        if (run) run(path);
    });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

namespace {

// "Excel workbook (*.xlsx)" gives "xlsx".
QString firstSuffix(const QString& filter) {
    // Takes the first pattern only: "Images (*.png *.jpg)" gives "png". "All files (*)" has no
    // suffix and gives an empty string, with which Qt appends nothing.
    const auto match = QRegularExpression(QStringLiteral("\\*\\.([A-Za-z0-9]+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

void QtPanels::beginSaveAs(const std::string& proposedName, const std::vector<std::string>& nameFilters,
                           ui::SaveAsCompletion done) {
    auto* dialog = new QFileDialog(parent_, QCoreApplication::translate("Panels", "Export"), directory_);
    dialog->setObjectName(QStringLiteral("exportPanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setOption(QFileDialog::DontUseNativeDialog, !native_);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string& filter : nameFilters) filters << qtcore::coreText(filter);
    dialog->setNameFilters(filters);
    if (!filters.isEmpty()) {
        dialog->selectNameFilter(filters.front());
        // With "xlsx" set, a typed "plate1" is returned as "plate1.xlsx".
        dialog->setDefaultSuffix(firstSuffix(filters.front()));
    }
    // Keeps the suffix in step when the operator switches filters; otherwise the first filter's
    // would still be appended.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString& filter) { dialog->setDefaultSuffix(firstSuffix(filter)); });
    dialog->selectFile(QString::fromStdString(proposedName));

    auto completion = std::make_shared<ui::SaveAsCompletion>(std::move(done));
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, filters, completion](int result) {
        std::optional<ui::SaveChoice> choice;
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty()) {
            // The index counts in the order of nameFilters, so the caller can map it back to its
            // own list. A filter that is not found gives -1, which becomes 0, the first one.
            choice = ui::SaveChoice{QDir::toNativeSeparators(files.front()).toStdString(),
                                    std::max(0, static_cast<int>(filters.indexOf(dialog->selectedNameFilter())))};
            directory_ = QFileInfo(files.front()).absolutePath();
        }
        ui::SaveAsCompletion run = std::move(*completion);
        *completion = nullptr;
        if (run) run(choice);
    });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace ui_qt
