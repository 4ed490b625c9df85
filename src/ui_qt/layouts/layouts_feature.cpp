/*
 * Gives the setup window the saved layout names and ties the menu entry to a single editor, which
 * is kept and shown again on later triggers.
 */
#include "ui_qt/layouts/layouts_feature.h"

#include <QAction>

#include "ui_qt/layouts/layout_editor_window.h"
#include "ui_qt/windows/setup_window.h"

namespace ui_qt {

LayoutsFeature::LayoutsFeature(core::LayoutStore& layouts, SetupWindow* setup, QAction* menuEntry) {
    if (setup) setup->setLayoutNames(layouts.names());
    if (menuEntry) {
        // The editor is built when it is first opened.
        QObject::connect(menuEntry, &QAction::triggered, menuEntry, [this, setup, store = &layouts] {
            if (!editor_) {
                editor_ = std::make_unique<LayoutEditorWindow>(*store);
                // Connected once, along with the editor's creation, so a save refreshes the setup
                // window's names once.
                QObject::connect(editor_.get(), &LayoutEditorWindow::saved, editor_.get(), [setup, store] {
                    if (setup) setup->setLayoutNames(store->names());
                });
            }
            LayoutEditorWindow* editor = editor_.get();
            editor->refreshNames();
            editor->show();
            editor->raise();
            editor->activateWindow();
        });
        menuEntry->setEnabled(true);
    }
}

// Defined here because destroying editor_ needs the complete LayoutEditorWindow type.
LayoutsFeature::~LayoutsFeature() = default;

}  // namespace ui_qt
