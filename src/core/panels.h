#pragma once
#include <functional>
#include <optional>
#include <string>

namespace ui {

// Modeless file panels. The completion runs later on the main loop with the
// chosen path, or with nothing when the operator cancelled.
using PanelCompletion = std::function<void(std::optional<std::string> path)>;

class Panels {
public:
    virtual ~Panels() = default;
    virtual void beginSave(const std::string& proposedName, PanelCompletion done) = 0;
    virtual void beginOpen(PanelCompletion done) = 0;
};

}  // namespace ui
