#include "qt/qt_settings_store.h"

namespace ui_qt {

QtSettingsStore::QtSettingsStore() : settings_(QSettings::NativeFormat, QSettings::UserScope, "PlateReader", "PlateReader") {}

// A value that is not text (a damaged or hand-edited file) counts as absent.
std::optional<std::string> QtSettingsStore::stringForKey(const std::string& key) const {
    const QVariant value = settings_.value(QString::fromStdString(key));
    if (!value.isValid()) return std::nullopt;
    const int type = value.metaType().id();
    if (type == QMetaType::QString) return value.toString().toStdString();
    if (type == QMetaType::Int || type == QMetaType::LongLong) return std::to_string(value.toLongLong());
    return std::nullopt;
}

std::optional<long long> QtSettingsStore::integerForKey(const std::string& key) const {
    const QVariant value = settings_.value(QString::fromStdString(key));
    if (!value.isValid()) return std::nullopt;
    const int type = value.metaType().id();
    if (type == QMetaType::Int || type == QMetaType::LongLong) return value.toLongLong();
    if (type != QMetaType::QString) return std::nullopt;
    // The file form keeps numbers as text.
    bool ok = false;
    const long long n = value.toString().toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

void QtSettingsStore::setString(const std::string& key, const std::string& value) {
    settings_.setValue(QString::fromStdString(key), QString::fromStdString(value));
}

void QtSettingsStore::setInteger(const std::string& key, long long value) {
    settings_.setValue(QString::fromStdString(key), value);
    settings_.sync();
}

}  // namespace ui_qt
