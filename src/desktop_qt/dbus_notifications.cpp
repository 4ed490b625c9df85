/*
 * Posts desktop notifications over D-Bus without holding up the caller when the bus is silent. By
 * default a detached thread first asks the bus for an answer, and posts made meanwhile are queued.
 * The result returns as a queued call on the object's own thread, which connects or reports the
 * reason, then passes the queue through the normal sending path. Replies come back asynchronously
 * and give the poster the service's id. Thread and object share a small locked record, so either
 * may end first.
 */
#include "desktop_qt/dbus_notifications.h"

#include "qtcore/core_texts.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <utility>

#include <cstdio>
#include <mutex>
#include <thread>

#include "desktop_qt/bus_check.h"

namespace desktop_qt {

namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";
const char* const kAppName = "Plate Reader";
// Must equal the context in the QT_TRANSLATE_NOOP entries below, because deliver() looks titles up
// under it; a title with no translation there is shown as posted.
const char* const kContext = "PortNotifications";

// The titles the application posts, for the translation tools.
[[maybe_unused]] const char* const kTitles[] = {
    QT_TRANSLATE_NOOP("PortNotifications", "Serial Port Connected"),
    QT_TRANSLATE_NOOP("PortNotifications", "Serial Port Disconnected"),
};

// How long the bus has to give its first answer.
constexpr std::chrono::milliseconds kBusAnswerLimit{2000};
// Notifications kept while the bus is being asked.
constexpr size_t kWaitingLimit = 16;

}  // namespace

// Shared with the checking thread, which may outlive the notifications.
struct DbusNotifications::Check {
    // Held by the thread while it tests owner and posts to receiver, and by the destructor while
    // it clears owner, so pending_ cannot be destroyed between the test and the post.
    std::mutex mutex;
    DbusNotifications* owner = nullptr;  // cleared when the owner goes
    QObject* receiver = nullptr;
};

DbusNotifications::DbusNotifications() : check_(std::make_shared<Check>()) {
    const BusAddresses addresses = sessionBusAddresses();
    if (addresses.endpoints.empty() && addresses.unchecked) {
        // Nothing that can be asked first; the library is on its own.
        bus_ = QDBusConnection::sessionBus();
        return;
    }
    checking_ = true;
    check_->owner = this;
    check_->receiver = &pending_;
    // Captures the shared record and a copy of the addresses instead of this, since the object may
    // be gone before checkBus() returns.
    std::thread([check = check_, addresses] {
        const BusCheck result = checkBus(addresses, kBusAnswerLimit);
        const std::lock_guard<std::mutex> lock(check->mutex);
        if (!check->owner) return;
        DbusNotifications* owner = check->owner;
        const QString reason = QString::fromStdString(result.reason);
        // Queued, so checked() runs in the thread pending_ belongs to and waiting_ needs no lock.
        // If the object goes first, Qt discards the event with its receiver.
        QMetaObject::invokeMethod(check->receiver, [owner, answered = result.answered, reason] {
            owner->checked(answered, reason);
        }, Qt::QueuedConnection);
    }).detach();
}

DbusNotifications::DbusNotifications(const QDBusConnection& bus) : bus_(bus) {}

DbusNotifications::~DbusNotifications() {
    // Null after construction from a ready connection, where no thread was started.
    if (!check_) return;
    const std::lock_guard<std::mutex> lock(check_->mutex);
    check_->owner = nullptr;
}

void DbusNotifications::checked(bool answered, const QString& reason) {
    checking_ = false;
    if (answered) bus_ = QDBusConnection::sessionBus();
    else unavailable(reason);
    // checking_ and bus_ are settled by now, so these calls are sent or dropped, not queued again.
    for (Waiting& w : std::exchange(waiting_, {})) deliver(w.notification, std::move(w.delivered));
}

void DbusNotifications::deliver(const ui::UserNotification& notification,
                                std::function<void(std::uint32_t id)> delivered) {
    if (checking_) {
        // With 16 already waiting, a further one is dropped and its callback is not called.
        if (waiting_.size() < kWaitingLimit) waiting_.push_back({notification, std::move(delivered)});
        return;
    }
    if (!bus_ || !bus_->isConnected()) {
        unavailable(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QString title = QCoreApplication::translate(kContext, notification.title.c_str());
    QVariantMap hints;
    hints.insert(QStringLiteral("suppress-sound"), true);
    // Order and integer types must match the signature of Notify. The uint 0 asks for a new
    // notification instead of replacing one; the int -1 leaves the display time to the service.
    call << QString::fromUtf8(kAppName) << uint(0) << QString() << title
         << qtcore::coreText(notification.informativeText) << QStringList() << hints << int(-1);

    // As a child of pending_, the watcher is deleted with this object, so the lambda cannot run on
    // a dangling this.
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), &pending_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, delivered = std::move(delivered)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         const QDBusPendingReply<uint> reply = *finished;
                         if (reply.isError()) {
                             unavailable(reply.error().message());
                             return;
                         }
                         if (delivered) delivered(reply.value());
                     });
}

void DbusNotifications::remove(std::uint32_t id) {
    // Also the way out while the bus is still being checked, as bus_ is empty until then.
    if (!bus_ || !bus_->isConnected()) return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << uint(id);
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), &pending_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [](QDBusPendingCallWatcher* finished) { finished->deleteLater(); });
}

void DbusNotifications::unavailable(const QString& reason) {
    if (saidUnavailable_) return;
    saidUnavailable_ = true;
    std::fprintf(stderr, "Desktop notifications unavailable: %s\n", reason.toLocal8Bit().constData());
}

}  // namespace desktop_qt
