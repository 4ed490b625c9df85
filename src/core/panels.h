#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// Modeless file panels. The completion runs later on the main loop with the
// chosen path, or with nothing when the operator cancelled.
using PanelCompletion = std::function<void(std::optional<std::string> path)>;

// A save panel with a choice of formats: the path and the index of the
// name filter chosen, or nothing when the operator cancelled.
struct SaveChoice {
    std::string path;
    int filter = 0;
};
using SaveAsCompletion = std::function<void(std::optional<SaveChoice> choice)>;

class Panels {
public:
    virtual ~Panels() = default;
    virtual void beginSave(const std::string& proposedName, PanelCompletion done) = 0;
    virtual void beginOpen(PanelCompletion done) = 0;
    // The save panel offering `nameFilters` (e.g. "Excel workbook (*.xlsx)"),
    // the first one chosen at first. Without a realisation of its own it is
    // the plain save panel and the first filter.
    virtual void beginSaveAs(const std::string& proposedName, const std::vector<std::string>& nameFilters,
                             SaveAsCompletion done) {
        (void)nameFilters;
        beginSave(proposedName, [done = std::move(done)](std::optional<std::string> path) {
            if (path)
                done(SaveChoice{*path, 0});
            else
                done(std::nullopt);
        });
    }
};

}  // namespace ui
