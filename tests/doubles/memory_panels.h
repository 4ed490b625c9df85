#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/panels.h"

namespace ui_memory {

// Records the panels begun; the test completes them with a path or cancels.
class MemoryPanels : public ui::Panels {
public:
    enum class Kind { Save, Open };
    struct Panel {
        Kind kind;
        std::string proposedName;   // empty for an open panel
        ui::PanelCompletion done;
        bool finished = false;
    };

    void beginSave(const std::string& proposedName, ui::PanelCompletion done) override;
    void beginOpen(ui::PanelCompletion done) override;

    // Completes the most recently begun panel that is still open; returns
    // false when none is open.
    bool complete(std::optional<std::string> path);
    bool choose(const std::string& path) { return complete(path); }
    bool cancel() { return complete(std::nullopt); }
    int openCount() const;

    std::vector<Panel> begun;
};

}  // namespace ui_memory
