#pragma once
// The actions the controls trigger; the controller implements them.

namespace core {

class ActionTarget {
public:
    virtual ~ActionTarget() = default;
    // Main window
    virtual void Measure() = 0;
    virtual void settingsButtonClick() = 0;
    virtual void filterButtonClick(int position) = 0;   // 1 … 6
    virtual void loadData() = 0;
    // Ends a series of repeated reads after the read under way.
    virtual void stopSeries() = 0;
    // Results window
    virtual void saveData() = 0;
    virtual void copyToClipboard() = 0;
    virtual void printMeas() = 0;
    // "Export…" (CSV or spreadsheet) and "Export PDF…": nothing until the
    // controller takes them on.
    virtual void exportData() = 0;
    virtual void exportPdf() = 0;
    // Measurement set-up window
    virtual void doit() = 0;
    virtual void cancelButton() = 0;
    // The set-up window's own close control: acts like cancel.
    virtual void measurementSetupClosed() = 0;
    // Settings window
    virtual void calibOnStartSwitch() = 0;
    virtual void movePlateIN() = 0;
    virtual void movePlateOUT() = 0;
};

}  // namespace core
