/*
 * Each overridden action appends its own name to one public list and does nothing else, so a test
 * can pass this where a core::ActionTarget is expected and compare what arrived, and in which
 * order.
 */
#pragma once
// An action target that writes down every action it receives.
#include <string>
#include <vector>

#include "core/action_target.h"

class RecordingTarget : public core::ActionTarget {
public:
    // In order of arrival, with repeats kept. No method here empties it, so entries pile up until
    // the test clears it.
    std::vector<std::string> calls;

    void Measure() override { calls.push_back("Measure"); }
    void settingsButtonClick() override { calls.push_back("settingsButtonClick"); }
    // The argument is part of the entry: a call with 2 is noted as "filterButtonClick(2)", so a
    // wrong position shows up too.
    void filterButtonClick(int position) override { calls.push_back("filterButtonClick(" + std::to_string(position) + ")"); }
    void loadData() override { calls.push_back("loadData"); }
    void stopSeries() override { calls.push_back("stopSeries"); }
    void saveData() override { calls.push_back("saveData"); }
    void copyToClipboard() override { calls.push_back("copyToClipboard"); }
    void printMeas() override { calls.push_back("printMeas"); }
    void exportData() override { calls.push_back("exportData"); }
    void exportPdf() override { calls.push_back("exportPdf"); }
    void doit() override { calls.push_back("doit"); }
    void cancelButton() override { calls.push_back("cancelButton"); }
    void measurementSetupClosed() override { calls.push_back("measurementSetupClosed"); }
    void calibOnStartSwitch() override { calls.push_back("calibOnStartSwitch"); }
    void movePlateIN() override { calls.push_back("movePlateIN"); }
    void movePlateOUT() override { calls.push_back("movePlateOUT"); }
};
