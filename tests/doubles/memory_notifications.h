#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/notifications.h"

namespace ui_memory {

// Records the notifications handed over, numbering them 1, 2, …; the test
// says when one is on screen (which runs its `delivered` callback).
class MemoryNotifications : public ui::Notifications {
public:
    struct Delivery {
        ui::UserNotification notification;
        std::function<void(std::uint32_t id)> delivered;
        std::uint32_t id;
        bool shown = false;
    };

    void deliver(const ui::UserNotification& notification,
                 std::function<void(std::uint32_t id)> delivered) override;
    void remove(std::uint32_t id) override { removed.push_back(id); }

    // Runs the `delivered` callback of delivery i (in order handed over) once;
    // returns whether it ran.
    bool triggerDelivered(size_t index);
    int triggerAllDelivered();

    std::vector<Delivery> deliveries;
    std::vector<std::uint32_t> removed;

private:
    std::uint32_t nextId_ = 1;
};

}  // namespace ui_memory
