/*
 * Holds notifications with their callbacks, which run only when triggered by hand.
 */
#include "doubles/memory_notifications.h"

namespace ui_memory {

void MemoryNotifications::deliver(const ui::UserNotification& notification,
                                  std::function<void(std::uint32_t id)> delivered) {
    deliveries.push_back({notification, std::move(delivered), nextId_++});
}

bool MemoryNotifications::triggerDelivered(size_t index) {
    if (index >= deliveries.size() || deliveries[index].shown) return false;
    deliveries[index].shown = true;
    // The callback may deliver another notification, which can reallocate the vector: run a copy.
    auto callback = deliveries[index].delivered;
    if (callback) callback(deliveries[index].id);
    return true;
}

int MemoryNotifications::triggerAllDelivered() {
    int count = 0;
    // size() is read on each pass, so a notification delivered by a callback is triggered too.
    for (size_t i = 0; i < deliveries.size(); ++i)
        if (triggerDelivered(i)) ++count;
    return count;
}

}  // namespace ui_memory
