#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "core/alerts.h"

namespace ui_memory {

// Records every alert and answers with the responses the test queued; with
// none queued it answers ui::kFirstButtonResponse (the first button).
class MemoryAlerts : public ui::Alerts {
public:
    int runModal(const ui::Alert& alert) override;

    std::vector<ui::Alert> shown;
    std::deque<int> responses;
    // Runs while the alert is "open", before it answers.
    std::function<void(const ui::Alert&)> onRun;
};

}  // namespace ui_memory
