/*
 * Keeps save and open panels in one list, which complete() searches from the newest back.
 */
#include "doubles/memory_panels.h"

#include <algorithm>

namespace ui_memory {

void MemoryPanels::beginSave(const std::string& proposedName, ui::PanelCompletion done) {
    begun.push_back({Kind::Save, proposedName, std::move(done)});
}

void MemoryPanels::beginOpen(ui::PanelCompletion done) { begun.push_back({Kind::Open, {}, std::move(done)}); }

bool MemoryPanels::complete(std::optional<std::string> path) {
    // With a save panel begun and then an open panel, the first call answers the open one, the
    // second the save one.
    for (auto it = begun.rbegin(); it != begun.rend(); ++it) {
        if (it->finished) continue;
        it->finished = true;
        // The completion may begin another panel: call a copy.
        ui::PanelCompletion done = it->done;
        if (done) done(std::move(path));
        // Leave without using `it` again: a panel begun by the completion may have invalidated it.
        return true;
    }
    return false;
}

int MemoryPanels::openCount() const {
    return static_cast<int>(std::count_if(begun.begin(), begun.end(), [](const Panel& p) { return !p.finished; }));
}

}  // namespace ui_memory
