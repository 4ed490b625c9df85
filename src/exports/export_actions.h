#pragma once
// The export actions of the results window and the history, over the
// platform services: the save panel with the formats and a name from the
// read's date, then the file written through a temporary file. A write that
// fails raises "Could not save" with the path and the reason, as Save does;
// a read that cannot be exported as values raises "Could not export" with
// why, before any panel opens when that is known at once.
//
// The completions keep pointers to the platform's services, which the
// controller holds for the whole run.
#include <functional>
#include <string>

#include "core/platform.h"
#include "core/read_out.h"
#include "exports/export_formats.h"
#include "exports/read_extras.h"
#include "exports/read_source.h"

namespace exports {

inline constexpr const char* kCouldNotSave = "Could not save";
inline constexpr const char* kCouldNotExport = "Could not export";

// Export…: plate-shaped CSV, long CSV or spreadsheet of the shown read.
// `extrasOf` gives what the read's layout adds to the long CSV and the spreadsheet.
void exportShownRead(const core::ReadOut& read, const core::Platform& platform, ExtrasOf extrasOf = {});

// Export PDF…: the print-out of the shown read (with the heat map when
// `heatMap`), landscape at 90 %, as a PDF file.
void exportShownPdf(const core::ReadOut& read, bool heatMap, const core::Platform& platform);

// The reads chosen in the history: long CSV or spreadsheet. `openReads`
// is called once the operator has chosen the file and gives the reads one
// at a time, so that they need not be loaded beforehand.
void exportHistoryReads(std::function<ReadOutSource()> openReads, const std::string& proposedName,
                        const core::Platform& platform, ExtrasOf extrasOf = {});

// The same panel for work that writes elsewhere (on a thread of its own):
// `start` gets the chosen format and path, and reportExport() tells the
// outcome as the export actions do.
void chooseHistoryExport(const std::string& proposedName, const core::Platform& platform,
                         std::function<void(ExportFormat, const std::string& path)> start);
void reportExport(ui::Alerts* alerts, const std::string& path, const ExportResult& result);

}  // namespace exports
