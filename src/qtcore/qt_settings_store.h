#pragma once
// The per-user settings store: QSettings in its native Linux form, a file
// under the user's XDG configuration folder. A value set is known at once
// to every store of the process; a thread of the store's own writes it to
// the file, several values in one go, so that no disk sync ever holds up
// the caller. flushSettings() (at quit) and the last store's end wait until
// the file holds every value set.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>

#include "core/alerts.h"
#include "core/settings_store.h"

namespace qtcore {

class SettingsFile;

class QtSettingsStore : public core::SettingsStore {
public:
    // Told once, the first time a value cannot be written: the file's path
    // and the system's reason. Called on the main thread's event loop.
    using FailureHandler = std::function<void(const std::string& path, const std::string& reason)>;

    QtSettingsStore();
    ~QtSettingsStore() override;
    std::optional<std::string> stringForKey(const std::string& key) const override;
    std::optional<long long> integerForKey(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    void setInteger(const std::string& key, long long value) override;

    void onFailure(FailureHandler handler);
    QString fileName() const;
    // Waits until the file holds every value set so far.
    void flush();

private:
    struct Failure;
    void store(const std::string& key, const QVariant& value);

    std::shared_ptr<SettingsFile> file_;
    std::shared_ptr<Failure> failure_;
};

// Waits until every settings file of the process holds what was set.
void flushSettings();

inline constexpr const char* kSettingsNotStoredMessage = "Could not store the setting";
inline constexpr const char* kSettingsNotStoredMeaning =
    "Your choices hold until the program ends; they will not be there at the next start.";

// Makes the store with a failure handler that shows one alert, on the event
// loop once the action that stored the value has ended: the message above
// and as informative text the path, the reason and what it means.
std::function<std::unique_ptr<core::SettingsStore>()> settingsStoreWithAlert(ui::Alerts& alerts);

}  // namespace qtcore
