#pragma once
// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications) on the session bus. Without a bus or a
// service nothing fails and nothing waits; one line on standard error says
// so, once.
#include <QDBusConnection>
#include <QObject>

#include "core/notifications.h"

namespace ui_qt {

class DbusNotifications : public ui::Notifications {
public:
    // On the session bus.
    DbusNotifications();
    explicit DbusNotifications(const QDBusConnection& bus);
    ~DbusNotifications() override;

    void deliver(const ui::UserNotification& notification,
                 std::function<void(std::uint32_t id)> delivered) override;
    void remove(std::uint32_t id) override;

private:
    void unavailable(const QString& reason);

    QDBusConnection bus_;
    // Parent of the calls still waiting for their reply; they go with it.
    QObject pending_;
    bool saidUnavailable_ = false;
};

}  // namespace ui_qt
