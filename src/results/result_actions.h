#pragma once
// The four result actions of the results window: save, load, copy, print.
//
// Save and load complete later, from their panel's completion, on the main
// loop; the completions keep pointers to the grid, the outlets and the
// platform services, which the controller holds for the whole run.
// Before the column lists exist, save, load and copy do nothing.
#include <functional>
#include <string>

#include "core/outlets.h"
#include "core/platform.h"
#include "core/read_out.h"
#include "results/plate_grid.h"

namespace results {

inline constexpr const char* kProposedFileName = "Measurement.txt";
inline constexpr double kPrintScalingFactor = 0.9;

struct ResultContext {
    const PlateGrid& grid;
    const core::Outlets& outlets;
    const core::Platform& platform;
    // The read the results window shows.
    const core::ReadOut& shown;
    // A loaded file's read and the file's name, to be shown.
    std::function<void(core::ReadOut read, const std::string& name)> loaded;
    // The name the save panel proposes (the controller gives the dated one).
    std::string proposedName = kProposedFileName;
};

// saveData: — the result text (blank-separated) is taken now; on OK in the
// save panel it is written in UTF-8 and the results window is titled with
// the file's name; a failed write raises "Could not save".
void saveData(const ResultContext& context);

// loadData: — on OK in the open panel the file is cut into the cells and
// labels and handed to `loaded`; a file that cannot fill the fields raises
// "Could not load" and changes nothing.
void loadData(const ResultContext& context);

// copyToClipboard: — clears the clipboard, then puts the tab-separated text on it.
void copyToClipboard(const ResultContext& context);

// Shows a loaded read in the results window, titled with the file's name.
void showLoaded(const core::ReadOut& read, const std::string& name, const PlateGrid& grid,
                const core::Outlets& outlets);

// printMeas: — prints the results view in landscape at 90 % with the save,
// copy and print buttons and the grid's frame hidden, and shows them again
// afterwards, whatever the print's outcome.
void printMeas(const ResultContext& context);

// The last component of a path: "/a/b/Measurement.txt" gives "Measurement.txt".
std::string lastPathComponent(const std::string& path);

}  // namespace results
