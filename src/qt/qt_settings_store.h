#pragma once
// The per-user settings store: QSettings in its native Linux form, a file
// under the user's XDG configuration folder.
#include <QSettings>

#include "core/settings_store.h"

namespace ui_qt {

class QtSettingsStore : public core::SettingsStore {
public:
    QtSettingsStore();
    std::optional<std::string> stringForKey(const std::string& key) const override;
    std::optional<long long> integerForKey(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    void setInteger(const std::string& key, long long value) override;

    QString fileName() const { return settings_.fileName(); }

private:
    mutable QSettings settings_;
};

}  // namespace ui_qt
