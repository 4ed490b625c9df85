#pragma once
// The run-wide variables: each exists once per process.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/settings_store.h"

struct MyVariables {
    MyVariables() = delete;

    static std::string& replyBuffer();
    static std::array<std::string, 6>& filterWavelengths();
    static bool& foundReader();
    static bool& quitFlag();
    // Opened on first use through the installed factory (an in-memory store
    // when none is installed).
    static core::SettingsStore& settings();

    static void setSettingsFactory(std::function<std::unique_ptr<core::SettingsStore>()> factory);
    // Back to the initial values; for tests that build several controllers.
    static void reset();
};
