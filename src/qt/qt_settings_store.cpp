#include "qt/qt_settings_store.h"

#include "qt/modal_gate.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <system_error>
#include <filesystem>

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
    store(key, QString::fromStdString(value));
}

void QtSettingsStore::setInteger(const std::string& key, long long value) { store(key, value); }

void QtSettingsStore::store(const std::string& key, const QVariant& value) {
    settings_.setValue(QString::fromStdString(key), value);
    settings_.sync();
    if (settings_.status() != QSettings::AccessError || failed_) return;
    failed_ = true;
    if (onFailure_) onFailure_(settings_.fileName().toStdString(), reasonForFailure());
}

// QSettings tells only that it could not write; the system's reason comes
// from doing what it does: make the folder, write a file beside the old one.
std::string QtSettingsStore::reasonForFailure() const {
    const QFileInfo file(settings_.fileName());
    std::error_code error;
    std::filesystem::create_directories(file.absolutePath().toStdString(), error);
    if (error) return error.message();
    if (file.isDir()) return std::make_error_code(std::errc::is_a_directory).message();
    QSaveFile probe(file.absoluteFilePath());
    if (!probe.open(QIODevice::WriteOnly)) return probe.errorString().toStdString();
    probe.cancelWriting();
    probe.commit();  // removes the trial file
    return "The settings file cannot be written.";
}

std::function<std::unique_ptr<core::SettingsStore>()> settingsStoreWithAlert(ui::Alerts& alerts) {
    return [&alerts] {
        auto store = std::make_unique<QtSettingsStore>();
        store->onFailure([&alerts](const std::string& path, const std::string& reason) {
            const std::string informative =
                path + "\n" + reason + "\nYour choices hold until the program ends; they will not be there at the next start.";
            // After the action under way, and never inside the dialogue's pause.
            QTimer::singleShot(0, [&alerts, informative] {
                ModalGate::instance().deliver(
                    [&alerts, informative] { alerts.runModal({kSettingsNotStoredMessage, informative, {}}); });
            });
        });
        return store;
    };
}

}  // namespace ui_qt
