#pragma once
// The per-user settings store and the five keys the application keeps.
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace core {

inline constexpr const char* kStoredMeasureWL = "stored Measure WL";
inline constexpr const char* kStoredRefWL = "stored Ref WL";
inline constexpr const char* kStoredShakeMode = "stored shakemode";
inline constexpr const char* kStoredShakeTime = "stored shaketime";
inline constexpr const char* kCalibOnStart = "calibOnStart";
// Repeated reads, kept beside the four choices above.
inline constexpr const char* kStoredRepeatInterval = "stored repeat interval";
inline constexpr const char* kStoredShakeEveryRead = "stored shake every read";
// The plate layout chosen for the run, by name ("" for none).
inline constexpr const char* kStoredLayout = "stored layout";
// How a read with a layout is reduced in the windows: the curve model
// ("linear", "4pl", "5pl"; "" for the automatic choice) and the CV limit in %.
inline constexpr const char* kStoredCurveModel = "stored curve model";
inline constexpr const char* kStoredCvLimit = "stored cv limit";

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The string under key; for an integer its decimal text; nothing when
    // absent or unreadable.
    virtual std::optional<std::string> stringForKey(const std::string& key) const = 0;
    // The integer under key; nothing when absent or not an integer.
    virtual std::optional<long long> integerForKey(const std::string& key) const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void setInteger(const std::string& key, long long value) = 0;
};

// A store that lives as long as the process; the default until the
// application installs its persistent one.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> stringForKey(const std::string& key) const override;
    std::optional<long long> integerForKey(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    void setInteger(const std::string& key, long long value) override;

private:
    std::map<std::string, std::variant<std::string, long long>> values_;
};

}  // namespace core
