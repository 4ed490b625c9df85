#pragma once
// A controller on memory ports, memory controls and memory services.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/controller.h"
#include "app/run_variables.h"
#include "doubles/memory_port.h"
#include "doubles/memory_platform.h"
#include "doubles/memory_windows.h"

namespace testing_support {

class ControllerFixture : public ::testing::Test {
protected:
    void TearDown() override { MyVariables::reset(); }

    // Builds the registry with ports named ttyUSB0, ttyUSB1, … and the
    // controller, which probes them; then connects the memory windows.
    void start(int portCount, std::function<void()> beforeConstruction = {});
    serial::MemoryPort& port(int index) { return *ports.at(static_cast<size_t>(index)); }
    // Answers the probe on a port, adopting it, and clears what was written.
    void adopt(int index = 0);
    void reply(const std::string& text, int index = 0) { port(index).deliver(text); }
    // The commands written to a port since the last call, "\r" removed.
    std::vector<std::string> sent(int index = 0);
    std::vector<std::string> alertMessages() const;
    // Gives the six filter replies for 405, 450, 492, 620 and two empty.
    void reportFilters(const std::vector<std::string>& wavelengths = {"405", "450", "492", "620", "   ", "   "});

    serial::MemoryPortRegistry registry;
    std::vector<std::shared_ptr<serial::MemoryPort>> ports;
    ui_memory::MemoryPlatform services;
    ui_memory::MemoryWindows windows;
    std::unique_ptr<app::SerialPortDemoController> controller;

private:
    std::vector<size_t> readOffsets_;
};

}  // namespace testing_support
