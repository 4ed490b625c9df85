#pragma once
// The real controller on a memory port, memory controls and memory services,
// for in-process benchmarks. Unlike the test fixture it keeps no record that
// grows with every call: the pause is zero and records nothing, console lines
// go nowhere, the controls keep no call log, and forget() drops what the
// port, the text cells and the timers still collect, so memory and time measure the
// application and not its doubles.
#include <memory>
#include <string>

#include "app/controller.h"
#include "doubles/memory_port.h"
#include "doubles/memory_platform.h"
#include "doubles/memory_windows.h"

namespace bench {

class ZeroPause : public ui::Pause {
public:
    void pause(std::chrono::microseconds) override {}
};

class NullConsole : public ui::Console {
public:
    void line(const std::string&) override {}
};

// Filter replies for 405, 450, 492, 620 and two empty positions; read-outs
// with a plate of varied values, positive and negative.
std::string filterReply(int position);
const std::string& singleReadout();
const std::string& dualReadout();

class MemoryRig {
public:
    // Builds the controller (which probes the one port), connects the
    // memory windows and answers the probe, so the filter check has run.
    MemoryRig();
    ~MemoryRig();
    MemoryRig(const MemoryRig&) = delete;
    MemoryRig& operator=(const MemoryRig&) = delete;

    void deliver(const std::string& chunk) { port_->deliver(chunk); }
    // The six filter replies, as after a filter check.
    void reportFilters();
    // Selects the reference filter as the operator would (index 0 is "---").
    void selectReference(int index) { windows_.ReferenceWLbutton.selectIndex(index); }
    // The operator's side of a run: Measure, the reader's "RI" reply, the
    // reference filter chosen (index 0 is "---"), no shaking, confirmed.
    // The dispatcher then waits for "YIer00".
    void startRun(int referenceIndex);
    // Empties what the port wrote and the cells' text histories; keeps the
    // capacity, so a steady run allocates nothing for them.
    void forget();

    app::SerialPortDemoController& controller() { return *controller_; }
    const core::Outlets& outlets() const { return outlets_; }

private:
    serial::MemoryPortRegistry registry_;
    std::shared_ptr<serial::MemoryPort> port_;
    ui_memory::MemoryPlatform services_;
    ZeroPause pause_;
    NullConsole console_;
    ui_memory::MemoryWindows windows_;
    core::Outlets outlets_;
    std::unique_ptr<app::SerialPortDemoController> controller_;
};

}  // namespace bench
