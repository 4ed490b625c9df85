/*
 * Loads a name and a UUID from an INI file in the user's configuration folder, and writes back a
 * newly made UUID or a changed name. The mutex covers the name, which can change at run time; the
 * UUID is fixed once the constructor ends.
 */
#include "sila/server_identity.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "core/uuid.h"

namespace sila {

namespace {
constexpr const char* kNameKey = "server/name";
constexpr const char* kUuidKey = "server/uuid";
}  // namespace

std::string ServerIdentity::configFolder() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/PlateReader"))
        .toStdString();
}

ServerIdentity::ServerIdentity() : path_(configFolder() + "/SiLA.conf") {
    QDir().mkpath(QString::fromStdString(configFolder()));
    QSettings file(QString::fromStdString(path_), QSettings::IniFormat);
    name_ = file.value(kNameKey, kDefaultName).toString().toStdString();
    uuid_ = file.value(kUuidKey).toString().toStdString();
    // A UUID's text form has 36 characters, 32 hex digits and four hyphens; a missing key reads as
    // "" (size 0) and gets a new one.
    if (uuid_.size() != 36) {
        uuid_ = core::newUuid();
        file.setValue(kUuidKey, QString::fromStdString(uuid_));
        file.sync();
    }
}

std::string ServerIdentity::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

bool ServerIdentity::setName(const std::string& name) {
    std::lock_guard lock(mutex_);
    name_ = name;
    QSettings file(QString::fromStdString(path_), QSettings::IniFormat);
    file.setValue(kNameKey, QString::fromStdString(name));
    // Writes now, so that status() below reflects this write.
    file.sync();
    return file.status() == QSettings::NoError;
}

}  // namespace sila
