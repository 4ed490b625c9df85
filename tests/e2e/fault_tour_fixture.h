#pragma once
// What every case of the fault tour needs: simulated devices on links of
// their own, the real program attached to them, and the operator's moves
// and checks through the test driver. Each case has its own folder, its own
// simulators and its own program, so cases run side by side.
//
// PLATEREADER_E2E_PREFIX puts a command in front of the program (for
// instance valgrind and its switches); PLATEREADER_E2E_SLOWDOWN stretches
// every wait by that factor for such slow runs.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace fault_tour {

using namespace std::chrono_literals;

// 96 cell texts, row-major (A1 … A12, B1 …), as the operator reads them.
using Grid = std::vector<std::string>;

// A wait of `limit`, stretched for slow runs.
std::chrono::milliseconds patience(std::chrono::milliseconds limit);
// True when the program runs behind a prefix such as valgrind, where
// figures of its memory and processor use say nothing about the program.
bool underPrefix();

// One well of the simulated plate: measured and reference values.
struct Well {
    int measured = 0;
    bool measuredMinus = false;  // also for "-0"
    int reference = 0;
};
// The plate a simulator wrote with --write-plate, column-major.
std::vector<Well> readPlate(const QString& path);
// The grid a single- or dual-filter read-out of that plate gives.
Grid singleGrid(const std::vector<Well>& plate);
Grid dualGrid(const std::vector<Well>& plate);

// A result file of 729 characters whose 96 cells all differ.
struct ResultFile {
    std::string text;
    Grid cells;
    std::string date, measFilter, refFilter;
};
const ResultFile& sampleResult();

// How the operator sets up one measurement.
struct Choice {
    std::string filter = "405";
    std::string reference = "---";
    std::string mode = "---";
    std::string time;  // left as it is when empty
};

// Resident memory and processor time of a running process.
long residentKiB(qint64 pid);
double cpuSeconds(qint64 pid);

// The commands a simulator received after the first `command`.
std::vector<std::string> commandsAfter(const e2e::Simulator& sim, const std::string& command);
// The whole log of a simulator, for failure messages.
std::string wireLog(const e2e::Simulator& sim);

class FaultTour : public ::testing::Test {
protected:
    // Ends a program that is still running as the operator would, by
    // closing its window, so that a run under memcheck reaches its report.
    void TearDown() override;

    // A device on the link `name` in this case's folder.
    e2e::Simulator& startDevice(const QString& name, const QStringList& switches);
    // The reader, with a seeded plate that its grid checks read back.
    e2e::Simulator& startReader(const QStringList& switches = {});
    e2e::Application& startProgram(const std::vector<e2e::Simulator*>& devices,
                                   const QStringList& extraEnvironment = {});
    // The same on links that may have no device behind them yet.
    e2e::Application& startProgramOn(const QStringList& links, const QStringList& extraEnvironment = {});

    // Waits for the end of the filter check at start-up.
    void waitForFilters();
    // The idle buttons usable and the status line empty.
    void waitUntilIdle();
    // Opens the set-up window, sets it up and confirms it.
    void measure(const Choice& choice);
    // A whole measurement, checked against the simulated plate.
    void measureAndCheck(const Choice& choice);
    // Loads a file through the open panel; no alert is expected.
    void load(const std::string& path);
    // Opens the load or save panel and chooses the path.
    void choose(const char* button, const std::string& path);
    // The alert that is open, as "message", "informative", checked, then
    // answered with its first button.
    void expectAlert(const std::string& message, const std::string& informative);
    // The open alert, once there is one; left open.
    struct ShownAlert {
        std::string message, informative;
        std::vector<std::string> buttons;
    };
    ShownAlert openAlert();
    // Answers the open alert with its button of that title.
    void answerAlert(const std::string& button = "OK");
    void expectNoAlert();
    // The grid and the three labels show this result.
    void expectShown(const ResultFile& result);
    Grid grid();
    bool waitForGrid(const Grid& expected, std::chrono::milliseconds limit);
    std::string text(const std::string& control);
    // The program's console so far, long runs of similar lines summed up.
    std::string consoleTail();

    std::string path(const std::string& name) const { return scratch_.path(QString::fromStdString(name)).toStdString(); }
    QString link(const QString& name) const { return scratch_.path(name); }
    e2e::Application& program() { return *program_; }

    std::vector<Well> plate_;
    std::vector<std::unique_ptr<e2e::Simulator>> devices_;
    std::unique_ptr<e2e::Application> program_;

private:
    e2e::Scratch scratch_;
};

// Writes a file in full.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace fault_tour
