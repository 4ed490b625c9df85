#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/panels.h"

namespace ui_qt {

// Save and open panels as modeless file dialogs: begin* returns at once and
// the completion runs on the main loop when the operator has chosen or
// cancelled. The desktop's own dialog is used where the platform has one,
// unless PLATEREADER_QT_FILE_DIALOG=1 is set in the environment or
// setUseNativeDialogs(false) was called (tests drive Qt's own dialog).
class QtPanels : public ui::Panels {
public:
    explicit QtPanels(QWidget* parent = nullptr);

    void beginSave(const std::string& proposedName, ui::PanelCompletion done) override;
    void beginOpen(ui::PanelCompletion done) override;
    // Qt's file dialog with the name filters; a name typed without an
    // extension gets the chosen filter's first one.
    void beginSaveAs(const std::string& proposedName, const std::vector<std::string>& nameFilters,
                     ui::SaveAsCompletion done) override;

    void setUseNativeDialogs(bool use) { native_ = use; }
    // The folder the next panel starts in; a chosen file's folder becomes it.
    void setDirectory(const QString& directory) { directory_ = directory; }
    QString directory() const { return directory_; }

private:
    void begin(bool save, const std::string& proposedName, ui::PanelCompletion done);

    QPointer<QWidget> parent_;
    bool native_;
    QString directory_;
};

}  // namespace ui_qt
