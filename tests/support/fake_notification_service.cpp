/*
 * Plays the notification service on a given bus by handling raw messages at one virtual object.
 * Calls with the expected signature are recorded and answered; other calls that reach the handler
 * are listed as malformed and get an error reply. The name and the object are held from
 * construction to destruction.
 */
#include "support/fake_notification_service.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>

namespace testing_support {

namespace {
const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";

bool hasSignature(const QDBusMessage& message, const char* signature) {
    return message.signature() == QLatin1String(signature);
}

QVariantMap toMap(const QVariant& value) {
    // A nested a{sv} argument arrives from the bus still packed in a QDBusArgument and has to be
    // unpacked; toMap() alone would give an empty map.
    if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}
}  // namespace

FakeNotificationService::FakeNotificationService(const QDBusConnection& bus) : bus_(bus) {
    // The object is registered before the name, so a client that sees the name already finds the
    // object. If the object fails, the name is not claimed.
    registered_ = bus_.registerVirtualObject(kPath, this) && bus_.registerService(kService);
}

FakeNotificationService::~FakeNotificationService() {
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
}

QString FakeNotificationService::introspect(const QString&) const {
    return QStringLiteral(
        "<interface name=\"org.freedesktop.Notifications\">"
        "<method name=\"Notify\"><arg type=\"s\" direction=\"in\"/><arg type=\"u\" direction=\"in\"/>"
        "<arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
        "<arg type=\"as\" direction=\"in\"/><arg type=\"a{sv}\" direction=\"in\"/>"
        "<arg type=\"i\" direction=\"in\"/><arg type=\"u\" direction=\"out\"/></method>"
        "<method name=\"CloseNotification\"><arg type=\"u\" direction=\"in\"/></method>"
        "</interface>");
}

bool FakeNotificationService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QList<QVariant> args = message.arguments();
    // The signature match guarantees eight arguments of known types, which is why args[0] to
    // args[7] are read without a size check.
    if (message.member() == "Notify" && hasSignature(message, "susssasa{sv}i")) {
        NotifyCall call;
        call.appName = args[0].toString();
        call.replacesId = args[1].toUInt();
        call.appIcon = args[2].toString();
        call.summary = args[3].toString();
        call.body = args[4].toString();
        call.actions = args[5].toStringList();
        call.hints = toMap(args[6]);
        call.expireTimeout = args[7].toInt();
        // Each call takes a new id, 41 first, then 42, even when it names a notification to
        // replace.
        call.id = nextId_++;
        notified_.push_back(call);
        connection.send(message.createReply(QVariant::fromValue(call.id)));
        return true;
    }
    if (message.member() == "CloseNotification" && hasSignature(message, "u")) {
        closed_.push_back(args[0].toUInt());
        connection.send(message.createReply());
        return true;
    }
    malformed_ << message.member() + "(" + message.signature() + ")";
    connection.send(message.createErrorReply(QDBusError::UnknownMethod, "not a notification call"));
    // True tells Qt that the message has been dealt with, as the error reply is already sent.
    return true;
}

}  // namespace testing_support
