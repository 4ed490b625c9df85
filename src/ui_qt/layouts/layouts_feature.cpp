#include "ui_qt/layouts/layouts_feature.h"

#include <QAction>

#include "ui_qt/layouts/layout_editor_window.h"
#include "ui_qt/windows/setup_window.h"

namespace ui_qt {

LayoutsFeature::LayoutsFeature(core::LayoutStore& layouts, SetupWindow* setup, QAction* menuEntry)
    : editor_(std::make_unique<LayoutEditorWindow>(layouts)) {
    if (setup) setup->setLayoutNames(layouts.names());
    LayoutEditorWindow* editor = editor_.get();
    QObject::connect(editor, &LayoutEditorWindow::saved, editor, [setup, store = &layouts] {
        if (setup) setup->setLayoutNames(store->names());
    });
    if (menuEntry) {
        QObject::connect(menuEntry, &QAction::triggered, menuEntry, [editor] {
            editor->refreshNames();
            editor->show();
            editor->raise();
            editor->activateWindow();
        });
        menuEntry->setEnabled(true);
    }
}

LayoutsFeature::~LayoutsFeature() = default;

}  // namespace ui_qt
