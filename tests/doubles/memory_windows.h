#pragma once
// A full set of memory controls for the four windows, in the states the real
// windows start in, and the outlets that reach them.
#include <array>

#include "core/outlets.h"
#include "doubles/memory_controls.h"

namespace ui_memory {

struct MemoryWindows {
    MemoryWindows();
    MemoryWindows(const MemoryWindows&) = delete;
    MemoryWindows& operator=(const MemoryWindows&) = delete;

    // Every pointer set, all 96 wells included.
    core::Outlets outlets();

    // Calls that changed a control, as "outletName.call(args)", in order.
    CallLog log;

    // Main window: filter buttons "-" and disabled until the filter check;
    // the idle buttons enabled; the main window on screen.
    MemoryButton WL1button{"WL1button", "-", false, &log};
    MemoryButton WL2button{"WL2button", "-", false, &log};
    MemoryButton WL3button{"WL3button", "-", false, &log};
    MemoryButton WL4button{"WL4button", "-", false, &log};
    MemoryButton WL5button{"WL5button", "-", false, &log};
    MemoryButton WL6button{"WL6button", "-", false, &log};
    MemoryButton SettingsButton{"SettingsButton", "Settings", true, &log};
    MemoryButton MeasureButton{"MeasureButton", "Measure", true, &log};
    MemoryButton loadButton{"loadButton", "Load", true, &log};
    MemoryTextCell InitInfo{"InitInfo", "", &log};
    MemoryWindow window{"window", "Plate Reader", true, &log};
    MemoryButton StopButton{"StopButton", "Stop", false, &log};
    MemoryProgress seriesProgress{"seriesProgress", &log};

    // Results window, hidden; empty cells and labels; the grid framed.
    MemoryWindow measurement{"measurement", "Results", false, &log};
    MemoryTextCell Date{"Date", "", &log};
    MemoryTextCell MeasFilter{"MeasFilter", "", &log};
    MemoryTextCell RefFilter{"RefFilter", "", &log};
    MemoryButton copyButton{"copyButton", "Copy", true, &log};
    MemoryButton printButton{"printButton", "Print", true, &log};
    MemoryButton saveButton{"saveButton", "Save", true, &log};
    MemoryBox arrayBox{"arrayBox", ui::BorderType::Groove, &log};
    // wells[r][c]: row r (0 = A), column c + 1; named "A1" … "H12".
    std::array<std::array<MemoryTextCell, core::kColumns>, core::kRows> wells;

    // Measurement set-up window, hidden: no filters yet, reference "---",
    // no shaking, 30 seconds.
    MemoryWindow MeasNaow{"MeasNaow", "New Measurement", false, &log};
    MemoryPopUp WaveLengthDropButton{"WaveLengthDropButton", {}, &log};
    MemoryPopUp ReferenceWLbutton{"ReferenceWLbutton", {"---"}, &log};
    MemoryPopUp shakingMode{"shakingMode", {"---", "low", "medium", "high", "wide"}, &log};
    MemoryTextCell shakingTime{"shakingTime", "30", &log};
    MemoryButton Doit{"Doit", "Start", true, &log};
    MemoryTextCell repeatCount{"repeatCount", "1", &log};
    MemoryTextCell repeatInterval{"repeatInterval", "0", &log};
    MemoryCheckBox shakeEveryRead{"shakeEveryRead", 0, &log};
    MemoryPopUp layoutChoice{"layoutChoice", {""}, &log};   // "" is "None"

    // Settings window, hidden; calibrate-on-start off.
    MemoryWindow PrefsWindow{"PrefsWindow", "Settings", false, &log};
    MemoryCheckBox calibOnStart{"calibOnStart", 0, &log};
    MemoryButton movePlateIN{"movePlateIN", "Plate in", true, &log};
    MemoryButton movePlateOUT{"movePlateOUT", "Plate out", true, &log};
};

}  // namespace ui_memory
