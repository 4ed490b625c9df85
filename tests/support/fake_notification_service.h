#pragma once
// A desktop notification service (org.freedesktop.Notifications) that only
// records what it is asked, for tests on a private session bus.
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace testing_support {

struct NotifyCall {
    QString appName;
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
    uint id = 0;  // what the service answered
};

class FakeNotificationService : public QDBusVirtualObject {
public:
    // Registers the service on `bus`; `registered()` tells whether that worked.
    explicit FakeNotificationService(const QDBusConnection& bus);
    ~FakeNotificationService() override;

    bool registered() const { return registered_; }
    const std::vector<NotifyCall>& notified() const { return notified_; }
    const std::vector<uint>& closed() const { return closed_; }
    // Calls of any other member, or with other arguments than the
    // interface has, by name.
    const QStringList& malformed() const { return malformed_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection bus_;
    bool registered_ = false;
    uint nextId_ = 41;
    std::vector<NotifyCall> notified_;
    std::vector<uint> closed_;
    QStringList malformed_;
};

}  // namespace testing_support
