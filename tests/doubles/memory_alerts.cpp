/*
 * Records each alert and answers at once, so a test never waits for a user.
 */
#include "doubles/memory_alerts.h"

namespace ui_memory {

int MemoryAlerts::runModal(const ui::Alert& alert) {
    shown.push_back(alert);
    // Called before the queue is read, so the callback can still add the response.
    if (onRun) onRun(alert);
    if (responses.empty()) return ui::kFirstButtonResponse;
    const int response = responses.front();
    responses.pop_front();
    return response;
}

}  // namespace ui_memory
