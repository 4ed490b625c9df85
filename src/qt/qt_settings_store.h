#pragma once
// The per-user settings store: QSettings in its native Linux form, a file
// under the user's XDG configuration folder. Every value is written to the
// file as it is set, so nothing chosen is lost when the process ends.
#include <QSettings>
#include <functional>
#include <memory>
#include <string>

#include "core/alerts.h"
#include "core/settings_store.h"

namespace ui_qt {

class QtSettingsStore : public core::SettingsStore {
public:
    // Told once, the first time a value cannot be written: the file's path
    // and the system's reason.
    using FailureHandler = std::function<void(const std::string& path, const std::string& reason)>;

    QtSettingsStore();
    std::optional<std::string> stringForKey(const std::string& key) const override;
    std::optional<long long> integerForKey(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    void setInteger(const std::string& key, long long value) override;

    void onFailure(FailureHandler handler) { onFailure_ = std::move(handler); }
    QString fileName() const { return settings_.fileName(); }

private:
    void store(const std::string& key, const QVariant& value);
    std::string reasonForFailure() const;

    mutable QSettings settings_;
    FailureHandler onFailure_;
    bool failed_ = false;
};

inline constexpr const char* kSettingsNotStoredMessage = "Could not store the setting";

// Makes the store with a failure handler that shows one alert, on the event
// loop once the action that stored the value has ended: the message above
// and as informative text the path, the reason and what it means.
std::function<std::unique_ptr<core::SettingsStore>()> settingsStoreWithAlert(ui::Alerts& alerts);

}  // namespace ui_qt
