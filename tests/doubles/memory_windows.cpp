/*
 * Names the well cells and hands out pointers to the controls. The controls and the log they share
 * are members of one MemoryWindows, so it must outlive the Outlets taken from it.
 */
#include "doubles/memory_windows.h"

namespace ui_memory {

MemoryWindows::MemoryWindows() {
    // The wells start out default-constructed, so each is replaced here by a cell that has its
    // name and this object's log: r 0, c 0 becomes "A1", r 7, c 11 becomes "H12".
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c)
            wells[static_cast<size_t>(r)][static_cast<size_t>(c)] = MemoryTextCell(core::wellName(r, c), "", &log);
}

core::Outlets MemoryWindows::outlets() {
    core::Outlets o;
    o.WL1button = &WL1button;
    o.WL2button = &WL2button;
    o.WL3button = &WL3button;
    o.WL4button = &WL4button;
    o.WL5button = &WL5button;
    o.WL6button = &WL6button;
    o.SettingsButton = &SettingsButton;
    o.MeasureButton = &MeasureButton;
    o.loadButton = &loadButton;
    o.InitInfo = &InitInfo;
    o.window = &window;

    o.measurement = &measurement;
    o.Date = &Date;
    o.MeasFilter = &MeasFilter;
    o.RefFilter = &RefFilter;
    o.copyButton = &copyButton;
    o.printButton = &printButton;
    o.saveButton = &saveButton;
    o.arrayBox = &arrayBox;
    for (size_t r = 0; r < wells.size(); ++r)
        for (size_t c = 0; c < wells[r].size(); ++c) o.wells[r][c] = &wells[r][c];

    o.MeasNaow = &MeasNaow;
    o.WaveLengthDropButton = &WaveLengthDropButton;
    o.ReferenceWLbutton = &ReferenceWLbutton;
    o.shakingMode = &shakingMode;
    o.shakingTime = &shakingTime;
    o.Doit = &Doit;
    o.repeatCount = &repeatCount;
    o.repeatInterval = &repeatInterval;
    o.shakeEveryRead = &shakeEveryRead;
    o.layoutChoice = &layoutChoice;
    o.StopButton = &StopButton;
    o.seriesProgress = &seriesProgress;

    o.PrefsWindow = &PrefsWindow;
    o.calibOnStart = &calibOnStart;
    // These two outlets are named differently from their controls, which were constructed with the
    // names "movePlateIN" and "movePlateOUT".
    o.plateInButton = &movePlateIN;
    o.plateOutButton = &movePlateOUT;
    return o;
}

}  // namespace ui_memory
