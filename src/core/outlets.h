#pragma once
// The controls of the four windows as the controller reaches them. Every
// pointer is empty until the windows have been built and connected.
#include <array>
#include <string>

#include "core/controls.h"
#include "core/plate.h"
#include "core/read_out_view.h"

namespace core {

struct Outlets {
    // Main window
    ui::Button* WL1button = nullptr;
    ui::Button* WL2button = nullptr;
    ui::Button* WL3button = nullptr;
    ui::Button* WL4button = nullptr;
    ui::Button* WL5button = nullptr;
    ui::Button* WL6button = nullptr;
    ui::Button* SettingsButton = nullptr;
    ui::Button* MeasureButton = nullptr;
    ui::Button* loadButton = nullptr;
    ui::TextCell* InitInfo = nullptr;
    ui::Window* window = nullptr;
    // A series of repeated reads: stop it, and how far it has come.
    ui::Button* StopButton = nullptr;
    ui::Progress* seriesProgress = nullptr;

    // Results window
    ui::Window* measurement = nullptr;
    ui::TextCell* Date = nullptr;
    ui::TextCell* MeasFilter = nullptr;
    ui::TextCell* RefFilter = nullptr;
    ui::Button* copyButton = nullptr;
    ui::Button* printButton = nullptr;
    ui::Button* saveButton = nullptr;
    ui::Box* arrayBox = nullptr;
    ui::CheckBox* heatMap = nullptr;   // the heat-map switch
    ui::ReadOutView* readOutView = nullptr;   // the whole window from one read
    // The well cells by row (0 = A … 7 = H) and column (0 = 1 … 11 = 12).
    std::array<std::array<ui::TextCell*, kColumns>, kRows> wells{};

    // Measurement set-up window
    ui::Window* MeasNaow = nullptr;
    ui::PopUp* WaveLengthDropButton = nullptr;
    ui::PopUp* ReferenceWLbutton = nullptr;
    ui::PopUp* shakingMode = nullptr;
    ui::TextCell* shakingTime = nullptr;
    ui::Button* Doit = nullptr;
    // Repeated reads: how many, how far apart, shaking before each.
    ui::TextCell* repeatCount = nullptr;
    ui::TextCell* repeatInterval = nullptr;
    ui::CheckBox* shakeEveryRead = nullptr;
    // The plate layout for the run: a saved layout's name, "" for none.
    ui::PopUp* layoutChoice = nullptr;

    // Settings window
    ui::Window* PrefsWindow = nullptr;
    ui::CheckBox* calibOnStart = nullptr;
    ui::Button* plateInButton = nullptr;
    ui::Button* plateOutButton = nullptr;

    std::array<ui::Button*, 6> filterButtons() const {
        return {WL1button, WL2button, WL3button, WL4button, WL5button, WL6button};
    }
};

}  // namespace core
