/*
 * Runs the real controller against a port, windows and services held in memory, and supplies the
 * replies to feed it, so that benches can time its steps without a device. The constructor
 * connects everything, delivers a first reply and wipes the records, which leaves a rig ready for
 * filter reports and runs. MyVariables is state shared beyond the rig and is reset at both ends of
 * its life, so rigs should follow one another and not overlap.
 */
#include "memory_rig.h"

#include <cstdio>

#include "app/run_variables.h"
#include "support/readout_builder.h"

namespace bench {

namespace {

testing_support::PlateFields plate() {
    testing_support::PlateFields f;
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 8; ++r) {
            char m[8], s[8];
            std::snprintf(m, sizeof m, "%04d", (c * 811 + r * 97) % 10000);
            // The remainders keep each text to a fixed width. Column 3, row 1 gets measured 2530,
            // single 0122 and reference -0456; row 0 of that column gets single -0111.
            std::snprintf(s, sizeof s, (r % 3) ? "%04d" : "-0%03d", (c * 37 + r * 11) % 1000);
            f.single[c][r] = s;
            f.measured[c][r] = m;
            f.reference[c][r] = (c + r) % 4 ? "0123" : "-0456";
        }
    return f;
}

// Gives the outlets a null log, so that noting each change in the shared log is not part of what
// is timed.
void detachLogs(ui_memory::MemoryWindows& w) {
    for (ui_memory::Named* n : std::initializer_list<ui_memory::Named*>{
             &w.WL1button, &w.WL2button, &w.WL3button, &w.WL4button, &w.WL5button, &w.WL6button,
             &w.SettingsButton, &w.MeasureButton, &w.loadButton, &w.InitInfo, &w.window, &w.measurement,
             &w.Date, &w.MeasFilter, &w.RefFilter, &w.copyButton, &w.printButton, &w.saveButton,
             &w.arrayBox, &w.MeasNaow, &w.WaveLengthDropButton, &w.ReferenceWLbutton, &w.shakingMode,
             &w.shakingTime, &w.Doit, &w.PrefsWindow, &w.calibOnStart, &w.StopButton, &w.seriesProgress,
             &w.repeatCount, &w.repeatInterval, &w.shakeEveryRead, &w.movePlateIN, &w.movePlateOUT})
        n->attachLog(nullptr);
    for (auto& row : w.wells)
        for (auto& cell : row) cell.attachLog(nullptr);
}

}  // namespace

// Position must be 1 to 6, as it indexes the table directly: 3 gives "492", while 5 and 6 give
// blanks.
std::string filterReply(int position) {
    static const char* const wavelengths[] = {"405", "450", "492", "620", "   ", "   "};
    return testing_support::filterReply(static_cast<char>('0' + position), wavelengths[position - 1]);
}

const std::string& singleReadout() {
    // Built on the first call and kept, so later calls cost next to nothing and the reference
    // stays valid.
    static const std::string reply = testing_support::singleReadout(plate());
    return reply;
}

const std::string& dualReadout() {
    static const std::string reply = testing_support::dualReadout(plate());
    return reply;
}

MemoryRig::MemoryRig() : port_(std::make_shared<serial::MemoryPort>("ttyUSB0")) {
    MyVariables::reset();
    registry_.ports.push_back(port_);
    // The platform comes from the rig's services, with pause and console replaced by the rig's
    // own.
    core::Platform platform = services_.platform();
    platform.pause = &pause_;
    platform.console = &console_;
    detachLogs(windows_);
    outlets_ = windows_.outlets();
    controller_ = std::make_unique<app::SerialPortDemoController>(registry_, platform);
    controller_->connectOutlets(outlets_);
    // Delivered only after the outlets are connected, so the controller can act on it; forget()
    // then drops its traces.
    deliver("RSer00\r");
    forget();
}

MemoryRig::~MemoryRig() {
    // The controller goes first, while the windows and port it was connected to still exist.
    controller_.reset();
    MyVariables::reset();
}

void MemoryRig::reportFilters() {
    for (int position = 1; position <= 6; ++position) deliver(filterReply(position));
}

void MemoryRig::startRun(int referenceIndex) {
    controller_->Measure();
    deliver("RIer00da8\r");
    // The choices are made between the reply and doit(), so that they are in place when the run
    // starts.
    windows_.ReferenceWLbutton.selectIndex(referenceIndex);
    windows_.shakingMode.selectIndex(0);
    controller_->doit();
}

void MemoryRig::forget() {
    // These records grow with each reply and command, so a long loop has to empty them now and
    // then.
    port_->written.clear();
    port_->writes.clear();
    for (ui_memory::MemoryTextCell* cell : {&windows_.InitInfo, &windows_.Date, &windows_.MeasFilter,
                                            &windows_.RefFilter, &windows_.shakingTime,
                                            &windows_.repeatCount, &windows_.repeatInterval})
        cell->history.clear();
    for (auto& row : windows_.wells)
        for (auto& cell : row) cell.history.clear();
    windows_.log.clear();
    // The step deadlines armed (never fired here: every reply comes in time).
    services_.timers.armed.clear();
}

}  // namespace bench
