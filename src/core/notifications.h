#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace ui {

struct UserNotification {
    std::string title;
    std::string informativeText;
    // No sound is ever requested.
};

// The desktop notification centre. `delivered` runs on the main loop once
// the notification is on screen, with the id to remove it by.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void deliver(const UserNotification& notification,
                         std::function<void(std::uint32_t id)> delivered) = 0;
    virtual void remove(std::uint32_t id) = 0;
};

}  // namespace ui
