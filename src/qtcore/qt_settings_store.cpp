/*
 * Reads and sets values through a SettingsFile shared by the stores of one path, and turns failed
 * writes into at most one call of a store's handler. Setting a value returns before the disk is
 * touched. A failure starts on the writing thread and crosses to the main thread as a queued call;
 * with settingsStoreWithAlert() it then passes a timer and the modal gate before the alert opens.
 */
#include "qtcore/qt_settings_store.h"

#include "qtcore/modal_gate.h"
#include "qtcore/settings_file.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSettings>
#include <QTimer>

namespace qtcore {

// The handler and whether it has been told, shared with the writing thread,
// which may report after the store is gone.
struct QtSettingsStore::Failure {
    std::mutex mutex;
    FailureHandler handler;
    bool told = false;
};

namespace {
QString defaultPath() {
    // This object is made only to learn the path; SettingsFile opens the file itself.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "PlateReader", "PlateReader").fileName();
}
}  // namespace

QtSettingsStore::QtSettingsStore()
    : file_(SettingsFile::forPath(defaultPath())), failure_(std::make_shared<Failure>()) {}

// Members go in reverse order: failure_ first, then file_, whose last owner waits for the writing
// thread. A failure in those last writes finds its weak pointer expired and is dropped.
QtSettingsStore::~QtSettingsStore() = default;

void QtSettingsStore::onFailure(FailureHandler handler) {
    std::lock_guard lock(failure_->mutex);
    failure_->handler = std::move(handler);
}

QString QtSettingsStore::fileName() const { return file_->path(); }

void QtSettingsStore::flush() { file_->flush(); }

// A value that is not text (a damaged or hand-edited file) counts as absent.
std::optional<std::string> QtSettingsStore::stringForKey(const std::string& key) const {
    const QVariant value = file_->value(QString::fromStdString(key));
    if (!value.isValid()) return std::nullopt;
    const int type = value.metaType().id();
    if (type == QMetaType::QString) return value.toString().toStdString();
    // After setInteger(key, 5) the shared values hold a number, while a value loaded from the file
    // is text. Both read as "5".
    if (type == QMetaType::Int || type == QMetaType::LongLong) return std::to_string(value.toLongLong());
    return std::nullopt;
}

std::optional<long long> QtSettingsStore::integerForKey(const std::string& key) const {
    const QVariant value = file_->value(QString::fromStdString(key));
    if (!value.isValid()) return std::nullopt;
    const int type = value.metaType().id();
    if (type == QMetaType::Int || type == QMetaType::LongLong) return value.toLongLong();
    if (type != QMetaType::QString) return std::nullopt;
    // The file form keeps numbers as text.
    bool ok = false;
    const long long n = value.toString().toLongLong(&ok);
    // The whole text must be a number in range: "12" gives 12, while "12a" and "" count as absent.
    return ok ? std::optional<long long>(n) : std::nullopt;
}

void QtSettingsStore::setString(const std::string& key, const std::string& value) {
    store(key, QString::fromStdString(value));
}

void QtSettingsStore::setInteger(const std::string& key, long long value) { store(key, value); }

void QtSettingsStore::store(const std::string& key, const QVariant& value) {
    // Told on the main thread, after what it is doing now.
    std::weak_ptr<Failure> failure = failure_;
    const std::string path = fileName().toStdString();
    // This callback runs on the writing thread, perhaps after the store is gone, so it holds
    // copies and a weak pointer, never `this`.
    file_->set(QString::fromStdString(key), value, [failure, path](const std::string& reason) {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return;
        QMetaObject::invokeMethod(
            application,
            [failure, path, reason] {
                const auto f = failure.lock();
                if (!f) return;
                FailureHandler handler;
                {
                    std::lock_guard lock(f->mutex);
                    // Three failed changes in one batch queue three calls; the first sets `told`
                    // and the others stop here. Without a handler `told` stays false, so a later
                    // failure can still be reported.
                    if (f->told || !f->handler) return;
                    f->told = true;
                    handler = f->handler;
                }
                // Called on a copy with the mutex released, so the handler may itself call
                // onFailure() without a deadlock.
                handler(path, reason);
            },
            Qt::QueuedConnection);
    });
}

void flushSettings() {
    for (const auto& file : SettingsFile::inUse()) file->flush();
}

std::function<std::unique_ptr<core::SettingsStore>()> settingsStoreWithAlert(ui::Alerts& alerts) {
    // `alerts` is held by reference here, in the handler and in the queued alert, so it must
    // outlive them all.
    return [&alerts] {
        auto store = std::make_unique<QtSettingsStore>();
        store->onFailure([&alerts](const std::string& path, const std::string& reason) {
            const std::string informative =
                path + "\n" + reason + "\n" + kSettingsNotStoredMeaning;
            // After the action under way, and never inside the dialogue's pause.
            QTimer::singleShot(0, [&alerts, informative] {
                ModalGate::instance().deliver(
                    [&alerts, informative] { alerts.runModal({kSettingsNotStoredMessage, informative, {}}); });
            });
        });
        return store;
    };
}

}  // namespace qtcore
