#include "results/result_actions.h"

#include <charconv>

#include "results/result_file.h"
#include "results/result_text.h"

namespace results {

namespace {

void alert(ui::Alerts* alerts, const std::string& message, const std::string& informative) {
    if (alerts) alerts->runModal({message, informative, {}});
}

void setText(ui::TextCell* cell, const std::string& text) {
    if (cell) cell->setText(text);
}

void setTransparent(ui::Button* button, bool transparent) {
    if (button) button->setTransparent(transparent);
}

void fillGrid(const PlateGrid& grid, const core::Outlets& outlets, const ResultTexts& texts) {
    const auto& colArray = grid.colArray();
    for (size_t c = 0; c < colArray.size() && c < static_cast<size_t>(core::kColumns); ++c)
        for (size_t r = 0; r < colArray[c].size() && r < static_cast<size_t>(core::kRows); ++r)
            setText(colArray[c][r], texts.cells[r][c]);
    setText(outlets.Date, texts.date);
    setText(outlets.MeasFilter, texts.measFilter);
    setText(outlets.RefFilter, texts.refFilter);
}

// The read as the results view shows it, until the record itself is handed
// over: its cell texts (with their numbers) and labels.
core::ReadOut shownRead(const core::Outlets& outlets) {
    core::ReadOut read;
    read.source = core::ReadOut::Source::File;
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) {
            const ui::TextCell* cell = outlets.wells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            core::WellReading& well = read.well(r, c);
            well.text = cell ? cell->text() : std::string();
            const size_t start = well.text.find_first_not_of(' ');
            double value = 0;
            if (start != std::string::npos &&
                std::from_chars(well.text.data() + start, well.text.data() + well.text.size(), value).ec == std::errc())
                well.value = value;
        }
    read.dateLabel = outlets.Date ? outlets.Date->text() : std::string();
    read.filterLabel = outlets.MeasFilter ? outlets.MeasFilter->text() : std::string();
    read.referenceLabel = outlets.RefFilter ? outlets.RefFilter->text() : std::string();
    return read;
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
    ~PrintingLook() {
        setTransparent(outlets_.saveButton, false);
        setTransparent(outlets_.printButton, false);
        setTransparent(outlets_.copyButton, false);
        if (outlets_.arrayBox) outlets_.arrayBox->setBorderType(ui::BorderType::Groove);
    }
    PrintingLook(const PrintingLook&) = delete;
    PrintingLook& operator=(const PrintingLook&) = delete;

private:
    const core::Outlets& outlets_;
};

}  // namespace

std::string lastPathComponent(const std::string& path) {
    const size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return path.empty() ? std::string() : std::string("/");
    const size_t slash = path.rfind('/', end);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end + 1 - start);
}

void saveData(const ResultContext& context) {
    if (!context.grid.isBuilt() || !context.platform.panels) return;
    std::string text = buildResultText(context.grid, context.outlets, kFileSeparator);
    ui::Files* files = context.platform.files;
    ui::Alerts* alerts = context.platform.alerts;
    context.platform.panels->beginSave(
        kProposedFileName, [text = std::move(text), files, alerts](std::optional<std::string> path) {
            if (!path || !files) return;
            const ui::FileWrite written = files->writeAtomically(*path, text);
            if (!written.ok) alert(alerts, "Could not save", *path + "\n" + written.error);
        });
}

void loadData(const ResultContext& context) {
    if (!context.grid.isBuilt() || !context.platform.panels) return;
    const PlateGrid* grid = &context.grid;
    const core::Outlets* outlets = &context.outlets;
    ui::Files* files = context.platform.files;
    ui::Alerts* alerts = context.platform.alerts;
    context.platform.panels->beginOpen([grid, outlets, files, alerts](std::optional<std::string> path) {
        if (!path || !files) return;
        const std::string name = lastPathComponent(*path);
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
        fillGrid(*grid, *outlets, *parsed.texts);
        if (outlets->measurement) {
            outlets->measurement->setVisible(true);
            outlets->measurement->setTitle(name);
        }
    });
}

void copyToClipboard(const ResultContext& context) {
    ui::Clipboard* clipboard = context.platform.clipboard;
    if (!context.grid.isBuilt() || !clipboard) return;
    clipboard->clear();
    clipboard->writeText(buildResultText(context.grid, context.outlets, kClipboardSeparator));
}

void printMeas(const ResultContext& context) {
    ui::PrintOutcome printed;
    {
        const PrintingLook look(context.outlets);
        const ui::PrintOptions options{ui::Orientation::Landscape, kPrintScalingFactor,
                                       context.outlets.heatMap && context.outlets.heatMap->state() == 1};
        if (context.platform.printer) printed = context.platform.printer->printResults(shownRead(context.outlets), options);
    }
    if (printed.failed()) alert(context.platform.alerts, "Could not print", printed.error);
}

}  // namespace results
