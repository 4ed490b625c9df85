#pragma once
// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications) on the session bus. Without a bus or a
// service nothing fails and nothing waits; one line on standard error says
// so, once.
//
// The session bus is first asked, on a thread of its own, whether it
// answers at all; only then is it connected. Start-up, the probing of the
// ports and the search deadline never wait for it. Notifications posted
// before the answer wait for it (a few at most).
#include <QDBusConnection>
#include <QObject>
#include <deque>
#include <memory>
#include <optional>

#include "core/notifications.h"

namespace desktop_qt {

class DbusNotifications : public ui::Notifications {
public:
    // On the session bus, once it has answered.
    DbusNotifications();
    explicit DbusNotifications(const QDBusConnection& bus);
    ~DbusNotifications() override;

    void deliver(const ui::UserNotification& notification,
                 std::function<void(std::uint32_t id)> delivered) override;
    void remove(std::uint32_t id) override;

private:
    struct Check;
    struct Waiting {
        ui::UserNotification notification;
        std::function<void(std::uint32_t id)> delivered;
    };

    void checked(bool answered, const QString& reason);
    void send(const ui::UserNotification& notification, std::function<void(std::uint32_t id)> delivered);
    void unavailable(const QString& reason);

    std::optional<QDBusConnection> bus_;  // empty until the bus has answered
    bool checking_ = false;
    std::deque<Waiting> waiting_;
    std::shared_ptr<Check> check_;
    // Parent of the calls still waiting for their reply; they go with it.
    QObject pending_;
    bool saidUnavailable_ = false;
};

}  // namespace desktop_qt
