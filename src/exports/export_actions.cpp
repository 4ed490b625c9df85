/*
 * Runs the save panel for an export and, once it is confirmed, has the file written and raises an
 * alert if that did not work. Value exports share one path: settle the format from the typed name
 * or the panel's type, add the extension, write, report. The PDF goes to the printer service
 * instead, and one history variant only hands format and path to its caller. The work happens in
 * the panel's completion, so whatever it needs is captured there; a cancelled panel ends without a
 * message.
 */
#include "exports/export_actions.h"

#include "exports/export_formats.h"
#include "exports/read_fields.h"

namespace exports {

namespace {

constexpr double kPrintScalingFactor = 0.9;

void alert(ui::Alerts* alerts, const std::string& message, const std::string& informative) {
    if (alerts) alerts->runModal({message, informative, {}});
}

void report(ui::Alerts* alerts, const std::string& path, const ExportResult& result) {
    reportExport(alerts, path, result);
}

// The entry of the name filter chosen in the panel; the first for none.
const FormatEntry& chosenEntry(const std::vector<FormatEntry>& formats, const ui::SaveChoice& choice) {
    // A typed extension among the offered ones wins over the panel's type.
    const size_t index = choice.filter >= 0 ? static_cast<size_t>(choice.filter) : 0;
    return formatForName(choice.path, formats, index);
}

// The panel with `formats`; on OK the chosen format and path go to `write`.
void choose(const std::vector<FormatEntry>& formats, const std::string& proposedName, const core::Platform& platform,
            std::function<ExportResult(const FormatEntry&, const std::string&)> write) {
    ui::Alerts* alerts = platform.alerts;
    // The completion holds `formats` by reference, so the list must outlive the panel;
    // readFormats() and historyFormats() return static vectors. The alerts pointer is copied out
    // so that the completion does not need the Platform object.
    platform.panels->beginSaveAs(
        proposedName, nameFilters(formats),
        [&formats, alerts, write = std::move(write)](std::optional<ui::SaveChoice> choice) {
            if (!choice) return;
            const FormatEntry& format = chosenEntry(formats, *choice);
            // The format is settled first, then the extension added: "Run 5" with a CSV type
            // becomes "Run 5.csv", and an alert names that final path.
            const std::string path = withExtension(choice->path, format);
            report(alerts, path, write(format, path));
        });
}

}  // namespace

void reportExport(ui::Alerts* alerts, const std::string& path, const ExportResult& result) {
    // A written file raises nothing. A refusal concerns the read, so its reason stands alone; a
    // failed write puts the path on the line above the reason.
    if (result.status == ExportResult::Status::Refused) alert(alerts, kCouldNotExport, result.error);
    if (result.status == ExportResult::Status::Failed) alert(alerts, kCouldNotSave, path + "\n" + result.error);
}

void exportShownRead(const core::ReadOut& read, const core::Platform& platform, ExtrasOf extrasOf) {
    if (!platform.panels) return;
    if (const auto why = refusal(read)) {
        alert(platform.alerts, kCouldNotExport, *why);
        return;
    }
    // The completion takes its own copy of the read and does not rely on the caller's object. The
    // proposed name has no extension because the format is still open.
    choose(readFormats(), suggestedName(read, ""), platform,
           [read, extrasOf = std::move(extrasOf)](const FormatEntry& format, const std::string& path) {
               return exportRead(format.format, read, path, extrasOf);
           });
}

void exportShownPdf(const core::ReadOut& read, bool heatMap, const core::Platform& platform) {
    if (!platform.panels || !platform.printer) return;
    ui::Printer* printer = platform.printer;
    ui::Alerts* alerts = platform.alerts;
    // Just the filter text and extension of this entry are used; its format value is not read, as
    // the PDF does not pass through exportRead(). Being static, the list needs no capture.
    static const std::vector<FormatEntry> kPdf{{ExportFormat::PlateCsv, kPdfNameFilter, ".pdf"}};
    platform.panels->beginSaveAs(
        suggestedName(read, ".pdf"), nameFilters(kPdf),
        [read, heatMap, printer, alerts](std::optional<ui::SaveChoice> choice) {
            if (!choice) return;
            const std::string path = withExtension(choice->path, kPdf.front());
            const ui::PrintOutcome written =
                printer->exportPdf(read, {ui::Orientation::Landscape, kPrintScalingFactor, heatMap}, path);
            if (written.failed()) alert(alerts, kCouldNotSave, path + "\n" + written.error);
        });
}

void exportHistoryReads(std::function<ReadOutSource()> openReads, const std::string& proposedName,
                        const core::Platform& platform, ExtrasOf extrasOf) {
    if (!platform.panels || !openReads) return;
    choose(historyFormats(), proposedName, platform,
           [openReads = std::move(openReads), extrasOf = std::move(extrasOf)](const FormatEntry& format,
                                                                              const std::string& path) {
               // Called inside the completion, so a cancelled panel opens no reads.
               return exportReads(format.format, openReads(), path, extrasOf);
           });
}

void chooseHistoryExport(const std::string& proposedName, const core::Platform& platform,
                         std::function<void(ExportFormat, const std::string& path)> start) {
    if (!platform.panels || !start) return;
    const std::vector<FormatEntry>& formats = historyFormats();
    platform.panels->beginSaveAs(proposedName, nameFilters(formats),
                                 [&formats, start = std::move(start)](std::optional<ui::SaveChoice> choice) {
                                     if (!choice) return;
                                     const FormatEntry& format = chosenEntry(formats, *choice);
                                     // `start` returns nothing, so no outcome is reported here;
                                     // its owner passes the result to reportExport().
                                     start(format.format, withExtension(choice->path, format));
                                 });
}

}  // namespace exports
