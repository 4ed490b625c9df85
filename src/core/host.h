#pragma once
// What the operator actions need of the controller.
#include <chrono>
#include <string>
#include <vector>

#include "core/alerts.h"
#include "core/outlets.h"
#include "core/read_out.h"
#include "core/settings_store.h"

namespace core {

class Host {
public:
    virtual ~Host() = default;
    virtual void sendString(const std::string& command) = 0;
    virtual void waitSeconds(int seconds) = 0;
    virtual void findLCs() = 0;
    // Every control that sends reader commands (the idle buttons, the filter
    // buttons, plate in and out) usable or not, all together.
    virtual void setIdle(bool idle) = 0;
    virtual int runAlert(const ui::Alert& alert) = 0;
    virtual void consoleLine(const std::string& line) = 0;
    virtual std::chrono::system_clock::time_point now() const = 0;
    virtual const core::Outlets& outlets() const = 0;
    virtual std::vector<ui::Button*>& WLbuttons() = 0;
    virtual core::SettingsStore& settings() = 0;
    virtual void checkForStoredSettings() = 0;
    // The set-up window's Start is about to send the run's first command.
    virtual void runStarted(const core::Shaking& shaking, const core::Repeat& repeat) = 0;
};

}  // namespace core
