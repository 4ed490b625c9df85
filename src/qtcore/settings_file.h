#pragma once
// One settings file as the process knows it: what the file held when it was
// first used, with every value set since on top, and a thread that writes
// the values set to the file. Setting a value never waits for the disk; the
// thread takes whatever has been set meanwhile and syncs once for all of it.
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qtcore {

class SettingsFile {
public:
    // Told on the writing thread when a batch could not be written.
    using Failed = std::function<void(const std::string& reason)>;

    // The one object of the process for the file at `path`, made on first use.
    static std::shared_ptr<SettingsFile> forPath(const QString& path);
    // Every file in use.
    static std::vector<std::shared_ptr<SettingsFile>> inUse();

    explicit SettingsFile(const QString& path);
    ~SettingsFile();   // writes what is left first
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const QString& path() const { return path_; }
    QVariant value(const QString& key) const;
    void set(const QString& key, const QVariant& value, Failed failed);
    // Waits until the file holds every value set so far.
    void flush();

private:
    struct Change {
        QString key;
        QVariant value;
        Failed failed;
    };
    void write();
    std::string reasonForFailure() const;

    const QString path_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable written_;
    QVariantMap values_;
    std::vector<Change> waiting_;
    bool writing_ = false;
    bool ending_ = false;
    std::thread writer_;
};

}  // namespace qtcore
