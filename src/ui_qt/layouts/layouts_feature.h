#pragma once
// The plate layouts: edited in their window, chosen by name in the set-up
// window, whose list follows every save.
#include <memory>

#include "core/layout_store.h"

class QAction;

namespace ui_qt {

class LayoutEditorWindow;
class SetupWindow;

class LayoutsFeature {
public:
    // Builds the editor (hidden) over the store and fills the set-up
    // window's list; the menu's Layouts entry opens the editor.
    LayoutsFeature(core::LayoutStore& layouts, SetupWindow* setup, QAction* menuEntry);
    ~LayoutsFeature();
    LayoutsFeature(const LayoutsFeature&) = delete;
    LayoutsFeature& operator=(const LayoutsFeature&) = delete;

private:
    std::unique_ptr<LayoutEditorWindow> editor_;
};

}  // namespace ui_qt
