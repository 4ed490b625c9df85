/*
 * Posts and withdraws desktop notifications with asynchronous D-Bus calls, so the user interface
 * does not wait for the service. Each call gets a watcher that handles the reply and then deletes
 * itself. The id in the reply to deliver() goes to the caller's callback, and remove() needs that
 * id to close the notification again.
 */
#include "qt/dbus_notifications.h"

#include "qt/core_texts.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace ui_qt {

namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";
const char* const kAppName = "Plate Reader";
// Must equal the context written out in kTitles, or the translations collected there are not found
// when deliver() looks up a title.
const char* const kContext = "PortNotifications";

// The titles the application posts, for the translation tools.
[[maybe_unused]] const char* const kTitles[] = {
    QT_TRANSLATE_NOOP("PortNotifications", "Serial Port Connected"),
    QT_TRANSLATE_NOOP("PortNotifications", "Serial Port Disconnected"),
};

}  // namespace

DbusNotifications::DbusNotifications() : DbusNotifications(QDBusConnection::sessionBus()) {}

DbusNotifications::DbusNotifications(const QDBusConnection& bus) : bus_(bus) {}

DbusNotifications::~DbusNotifications() = default;

void DbusNotifications::deliver(const ui::UserNotification& notification,
                                std::function<void(std::uint32_t id)> delivered) {
    if (!bus_.isConnected()) {
        unavailable(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QString title = QCoreApplication::translate(kContext, notification.title.c_str());
    QVariantMap hints;
    hints.insert(QStringLiteral("suppress-sound"), true);
    // Notify takes its arguments in this order and with these exact D-Bus types, hence the
    // explicit uint and int. The 0 means that no earlier notification is replaced, and -1 leaves
    // the display time to the service.
    call << QString::fromUtf8(kAppName) << uint(0) << QString() << title
         << coreText(notification.informativeText) << QStringList() << hints << int(-1);

    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), &pending_);
    // The watcher is a child of pending_, so destroying this object also ends the connection, and
    // the lambda does not run with a dangling this.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, delivered = std::move(delivered)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         const QDBusPendingReply<uint> reply = *finished;
                         if (reply.isError()) {
                             unavailable(reply.error().message());
                             return;
                         }
                         // The callback may be empty. It runs only on success: without a bus or
                         // after an error reply the caller receives no id.
                         if (delivered) delivered(reply.value());
                     });
}

void DbusNotifications::remove(std::uint32_t id) {
    if (!bus_.isConnected()) return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << uint(id);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), &pending_);
    // The reply is not examined, so a notification that the service no longer knows causes no
    // message.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [](QDBusPendingCallWatcher* finished) { finished->deleteLater(); });
}

void DbusNotifications::unavailable(const QString& reason) {
    if (saidUnavailable_) return;
    saidUnavailable_ = true;
    std::fprintf(stderr, "Desktop notifications unavailable: %s\n", reason.toLocal8Bit().constData());
}

}  // namespace ui_qt
