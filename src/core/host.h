#pragma once
// What the dispatcher and the operator actions need of the controller.
#include <chrono>
#include <string>
#include <vector>

#include "core/outlets.h"
#include "link/port.h"
#include "results/plate_grid.h"
#include "core/settings_store.h"
#include "core/alerts.h"

namespace core {

class Host {
public:
    virtual ~Host() = default;
    virtual void sendString(const std::string& command) = 0;
    virtual void waitSeconds(int seconds) = 0;
    virtual void hasFoundAReaderWithSerialport(serial::Port& port) = 0;
    virtual void findLCs() = 0;
    virtual void switchButtonState() = 0;
    virtual int runAlert(const ui::Alert& alert) = 0;
    virtual void consoleLine(const std::string& line) = 0;
    virtual std::chrono::system_clock::time_point now() const = 0;
    virtual const core::Outlets& outlets() const = 0;
    virtual const results::PlateGrid& grid() const = 0;
    virtual std::vector<ui::Button*>& WLbuttons() = 0;
    virtual core::SettingsStore& settings() = 0;
    virtual void checkForStoredSettings() = 0;
};

}  // namespace core
