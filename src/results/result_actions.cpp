/*
 * Carries out save, load, copy and print for the read in the results window. Save and load open a
 * panel and do the rest in its completion, which captures the service pointers it needs instead of
 * the context, so the context need not outlive the call. Loading does not touch the grid itself:
 * the parsed read goes to the `loaded` callback, and showLoaded puts a read on screen. A failed
 * write, read, parse or print raises an alert, while a cancelled panel ends quietly.
 */
#include "results/result_actions.h"

#include "results/result_file.h"
#include "results/result_text.h"

namespace results {

namespace {

void alert(ui::Alerts* alerts, const std::string& message, const std::string& informative) {
    if (alerts) alerts->runModal({message, informative, {}});
}

void setTransparent(ui::Button* button, bool transparent) {
    if (button) button->setTransparent(transparent);
}

// Shows the buttons and the frame again when printing is over, however it ended.
class PrintingLook {
public:
    explicit PrintingLook(const core::Outlets& outlets) : outlets_(outlets) {
        setTransparent(outlets_.printButton, true);
        setTransparent(outlets_.copyButton, true);
        setTransparent(outlets_.saveButton, true);
        if (outlets_.arrayBox) outlets_.arrayBox->setBorderType(ui::BorderType::None);
    }
    // Sets fixed looks, opaque buttons and a grooved frame, rather than whatever was there before
    // the constructor ran.
    ~PrintingLook() {
        setTransparent(outlets_.saveButton, false);
        setTransparent(outlets_.printButton, false);
        setTransparent(outlets_.copyButton, false);
        if (outlets_.arrayBox) outlets_.arrayBox->setBorderType(ui::BorderType::Groove);
    }
    // A copy's destructor would bring the buttons back while printing still goes on.
    PrintingLook(const PrintingLook&) = delete;
    PrintingLook& operator=(const PrintingLook&) = delete;

private:
    const core::Outlets& outlets_;
};

}  // namespace

std::string lastPathComponent(const std::string& path) {
    // Trailing slashes are ignored: for "/a/b/" `end` is 3, the slash before it is at 2, and the
    // result is "b". A path of slashes alone gives "/".
    const size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return path.empty() ? std::string() : std::string("/");
    const size_t slash = path.rfind('/', end);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end + 1 - start);
}

void saveData(const ResultContext& context) {
    if (!context.grid.isBuilt() || !context.platform.panels) return;
    // `shown` is a reference and may hold another read by the time the panel is answered, so the
    // text is built before it opens.
    std::string text = buildResultText(context.shown, kFileSeparator);
    ui::Files* files = context.platform.files;
    ui::Alerts* alerts = context.platform.alerts;
    ui::Window* results = context.outlets.measurement;
    context.platform.panels->beginSave(
        context.proposedName, [text = std::move(text), files, alerts, results](std::optional<std::string> path) {
            if (!path || !files) return;
            const ui::FileWrite written = files->writeAtomically(*path, text);
            if (!written.ok) {
                alert(alerts, "Could not save", *path + "\n" + written.error);
                return;
            }
            // The window says which file holds what it shows.
            if (results) results->setTitle(lastPathComponent(*path));
        });
}

void loadData(const ResultContext& context) {
    if (!context.grid.isBuilt() || !context.platform.panels) return;
    ui::Files* files = context.platform.files;
    ui::Alerts* alerts = context.platform.alerts;
    context.platform.panels->beginOpen([loaded = context.loaded, files, alerts](std::optional<std::string> path) {
        if (!path || !files) return;
        const std::string name = lastPathComponent(*path);
        // The limit keeps a huge file from being read whole; parseResultFile then refuses what
        // exceeds it.
        const ui::FileRead read = files->read(*path, kMaxResultFileBytes);
        if (!read.ok) {
            alert(alerts, "Could not load", name + "\n" + read.error);
            return;
        }
        const ParsedResult parsed = parseResultFile(read.bytes);
        if (!parsed.texts) {
            alert(alerts, "Could not load", name + "\n" + parsed.refusal);
            return;
        }
        // Reached only when every field could be cut, so a refused file leaves the shown read
        // alone.
        if (loaded) loaded(readOutFromTexts(*parsed.texts), name);
    });
}

void showLoaded(const core::ReadOut& read, const std::string& name, const PlateGrid& grid,
                const core::Outlets& outlets) {
    grid.show(read, outlets);
    if (outlets.measurement) {
        outlets.measurement->setVisible(true);
        outlets.measurement->setTitle(name);
    }
}

void copyToClipboard(const ResultContext& context) {
    ui::Clipboard* clipboard = context.platform.clipboard;
    // Checked before clearing, so the clipboard keeps its content when there is no grid to copy.
    if (!context.grid.isBuilt() || !clipboard) return;
    clipboard->clear();
    clipboard->writeText(buildResultText(context.shown, kClipboardSeparator));
}

void printMeas(const ResultContext& context) {
    ui::PrintOutcome printed;
    {
        const PrintingLook look(context.outlets);
        const ui::PrintOptions options{ui::Orientation::Landscape, kPrintScalingFactor,
                                       context.outlets.heatMap && context.outlets.heatMap->state() == 1};
        if (context.platform.printer) printed = context.platform.printer->printResults(context.shown, options);
    }
    // The block above has ended, so the buttons and frame are back before the alert opens.
    if (printed.failed()) alert(context.platform.alerts, "Could not print", printed.error);
}

}  // namespace results
