#include "qtcore/settings_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <filesystem>
#include <map>
#include <system_error>

namespace qtcore {

namespace {
struct Registry {
    std::mutex mutex;
    std::map<QString, std::weak_ptr<SettingsFile>> files;
};
Registry& registry() {
    static Registry* r = new Registry;   // outlives every store, also at exit
    return *r;
}
}  // namespace

std::shared_ptr<SettingsFile> SettingsFile::forPath(const QString& path) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::weak_ptr<SettingsFile>& slot = r.files[path];
    auto file = slot.lock();
    if (!file) slot = file = std::make_shared<SettingsFile>(path);
    return file;
}

std::vector<std::shared_ptr<SettingsFile>> SettingsFile::inUse() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::shared_ptr<SettingsFile>> files;
    for (const auto& [path, weak] : r.files)
        if (auto file = weak.lock()) files.push_back(std::move(file));
    return files;
}

SettingsFile::SettingsFile(const QString& path) : path_(path) {
    const QSettings file(path_, QSettings::IniFormat);
    for (const QString& key : file.allKeys()) values_.insert(key, file.value(key));
    writer_ = std::thread([this] { write(); });
}

SettingsFile::~SettingsFile() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

QVariant SettingsFile::value(const QString& key) const {
    std::lock_guard lock(mutex_);
    return values_.value(key);
}

void SettingsFile::set(const QString& key, const QVariant& value, Failed failed) {
    {
        std::lock_guard lock(mutex_);
        values_.insert(key, value);
        waiting_.push_back({key, value, std::move(failed)});
    }
    changed_.notify_all();
}

void SettingsFile::flush() {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

// The writing thread: every change set meanwhile, one sync for all.
void SettingsFile::write() {
    auto file = std::make_unique<QSettings>(path_, QSettings::IniFormat);
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) break;
        std::vector<Change> batch = std::exchange(waiting_, {});
        writing_ = true;
        lock.unlock();
        for (const Change& change : batch) file->setValue(change.key, change.value);
        file->sync();
        if (file->status() == QSettings::AccessError) {
            const std::string reason = reasonForFailure();
            for (const Change& change : batch)
                if (change.failed) change.failed(reason);
            // A fresh object, so that a later write that works is not taken
            // for one that failed.
            file = std::make_unique<QSettings>(path_, QSettings::IniFormat);
        }
        lock.lock();
        writing_ = false;
        written_.notify_all();
    }
}

// QSettings tells only that it could not write; the system's reason comes
// from doing what it does: make the folder, write a file beside the old one.
std::string SettingsFile::reasonForFailure() const {
    const QFileInfo file(path_);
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

}  // namespace qtcore
