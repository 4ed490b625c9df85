// The export actions as the controller calls them, over a save panel that
// the test answers, the memory alerts and the real Qt printer: the offered
// formats and name, the file in the chosen format with its extension, and
// the alerts for a refused read and a failed write.
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "doubles/memory_alerts.h"
#include "exports/export_actions.h"
#include "files.h"
#include "independent_reader.h"
#include "ui_qt/printing/qt_printer.h"
#include "sample_reads.h"
#include "support/asm_check.h"

namespace export_test {
namespace {

// Drives the export actions from the request to the finished file or alert, with the save panel
// replaced by one that records what it was offered and waits. A test first calls an action, checks
// the proposed name and the filters, then calls answer, which runs the stored completion and so
// the rest of the export. The fixture hands the panel, the alerts and the printer to the actions
// through one Platform. Results are read from the files in its temporary folder and from the list
// of alerts shown.
class AnsweredPanels : public ui::Panels {
public:
    // The exports must use beginSaveAs. A call to either of the other panels is recorded as a
    // failure, but the test goes on.
    void beginSave(const std::string&, ui::PanelCompletion) override { ADD_FAILURE() << "plain save panel"; }
    void beginOpen(ui::PanelCompletion) override { ADD_FAILURE() << "open panel"; }
    void beginSaveAs(const std::string& proposedName, const std::vector<std::string>& nameFilters,
                     ui::SaveAsCompletion done) override {
        proposed = proposedName;
        filters = nameFilters;
        // Kept and not called, so a test can look at the state between the opening of the panel
        // and the user's choice.
        pending = std::move(done);
        ++begun;
    }
    void answer(std::optional<ui::SaveChoice> choice) {
        // Answering with no panel open fails the test, but ASSERT returns only from this helper,
        // not from the test that called it.
        ASSERT_TRUE(pending);
        // The completion is taken out and pending cleared before it runs. If it opened another
        // panel, clearing afterwards would wipe out the new completion.
        auto done = std::move(pending);
        pending = nullptr;
        done(std::move(choice));
    }
    std::string proposed;
    std::vector<std::string> filters;
    ui::SaveAsCompletion pending;
    int begun = 0;
};

class ExportActions : public ::testing::Test {
protected:
    ExportActions() {
        // The platform holds plain pointers to the members declared above it. Members are
        // destroyed in reverse order, so it goes before the objects it points to; keep it below
        // them.
        platform.panels = &panels;
        platform.alerts = &alerts;
        platform.printer = &printer;
    }
    std::string path(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }

    QTemporaryDir folder;
    AnsweredPanels panels;
    ui_memory::MemoryAlerts alerts;
    ui_qt::QtPrinter printer;
    core::Platform platform;
    const core::ReadOut read = sampleRead(0);
};

TEST_F(ExportActions, ShownReadInTheChosenFormatWithItsExtension) {
    exports::exportShownRead(read, platform);
    EXPECT_EQ(panels.proposed, "Measurement 2024-03-05 14-07-09");
    EXPECT_EQ(panels.filters, (std::vector<std::string>{"CSV, plate shape (*.csv)", "CSV, one row per well (*.csv)",
                                                        "Excel workbook (*.xlsx)",
                                                        "Allotrope Simple Model JSON (*.json)"}));
    // The number is an index into the filters just checked: 1 is the CSV with one row per well.
    // The name has no extension, so ".csv" is added.
    panels.answer(ui::SaveChoice{path("run 1"), 1});
    EXPECT_TRUE(alerts.shown.empty());
    const QJsonArray rows = csvRows(path("run 1.csv")).array();
    ASSERT_EQ(rows.size(), 1 + core::kWells);
    // Tells the two CSV shapes apart, as the plate shape has an empty first cell.
    EXPECT_EQ(rows[0].toArray()[0].toString(), "read_id");

    exports::exportShownRead(read, platform);
    panels.answer(ui::SaveChoice{path("run 2"), 3});
    EXPECT_TRUE(alerts.shown.empty());
    const auto verdicts = asm_check::validate({QString::fromStdString(path("run 2.json"))});
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_TRUE(verdicts[0].errors.isEmpty());
    EXPECT_EQ(verdicts[0].measurements, core::kWells);
}

// A name typed with an extension of the offered formats chooses that
// format, whatever type the panel shows; other names keep the chosen type.
TEST_F(ExportActions, TheTypedExtensionChoosesAmongTheOfferedFormats) {
    // Each case names what the user typed, the type the panel showed, the file that must result
    // and how it begins. The first bytes show the real format whatever the extension says.
    struct Case {
        const char* typed;
        int filter;   // 0 plate CSV, 1 long CSV, 2 workbook
        const char* written;
        const char* startsWith;   // the file's first bytes
    };
    // A workbook is a ZIP archive and so begins with "PK". The second case shows that the
    // extension is matched without regard to case and the typed spelling is kept. In the last one
    // the unknown ".txt" stays in the name while the content is a workbook.
    const Case cases[] = {
        {"plate.xlsx", 0, "plate.xlsx", "PK"},
        {"Plate.XLSX", 1, "Plate.XLSX", "PK"},
        {"wells.csv", 2, "wells.csv", ",1,2,"},      // the first CSV offered
        {"long.csv", 1, "long.csv", "read_id"},     // the chosen CSV kept
        {"plain", 2, "plain.xlsx", "PK"},
        {"notes.txt", 2, "notes.txt", "PK"},        // not offered: the chosen type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        exports::exportShownRead(read, platform);
        panels.answer(ui::SaveChoice{path(c.typed), c.filter});
        EXPECT_TRUE(alerts.shown.empty());
        EXPECT_EQ(readBytes(path(c.written)).substr(0, strlen(c.startsWith)), c.startsWith);
        // Each case cleans up after itself, so no later case can find a file written by an earlier
        // one.
        QFile::remove(QString::fromStdString(path(c.written)));
    }
}

// The refusal must come before the panel, so the user is not asked for a name that would lead
// nowhere.
TEST_F(ExportActions, FailedReadSaysWhyBeforeAnyPanel) {
    exports::exportShownRead(failedRead(), platform);
    EXPECT_EQ(panels.begun, 0);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, "Could not export");
    EXPECT_EQ(alerts.shown[0].informative,
              "The read-out of 2024-03-05 14:07:09 could not be decoded: it holds no values to export.");
}

TEST_F(ExportActions, FailedWriteRaisesCouldNotSaveWithPathAndReason) {
    exports::exportShownRead(read, platform);
    // The folder "missing" does not exist, so the write must fail. The alert shows the path with
    // the extension already added, not the name as it was answered.
    panels.answer(ui::SaveChoice{path("missing/run"), 2});
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, "Could not save");
    EXPECT_EQ(alerts.shown[0].informative, path("missing/run.xlsx") + "\nNo such file or directory");
    // Emptied so that the count below is of the PDF's alert alone.
    alerts.shown.clear();

    exports::exportShownPdf(read, true, platform);
    panels.answer(ui::SaveChoice{path("missing/page"), 0});
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, "Could not save");
    EXPECT_EQ(alerts.shown[0].informative, path("missing/page.pdf") + "\nNo such file or directory");
}

TEST_F(ExportActions, PdfOfTheShownRead) {
    exports::exportShownPdf(read, false, platform);
    // Here the proposed name already carries its extension, unlike the name proposed for the data
    // formats. An answer without one still gets ".pdf" below.
    EXPECT_EQ(panels.proposed, "Measurement 2024-03-05 14-07-09.pdf");
    EXPECT_EQ(panels.filters, std::vector<std::string>{"PDF (*.pdf)"});
    panels.answer(ui::SaveChoice{path("page"), 0});
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(readBytes(path("page.pdf")).substr(0, 5), "%PDF-");
    // Nothing is waiting after the answer, so the action opened no second panel.
    EXPECT_FALSE(panels.pending);
}

TEST_F(ExportActions, HistoryReadsAreOpenedOnlyOnceTheFileIsChosen) {
    const std::vector<core::ReadOut> reads = {sampleRead(0), sampleRead(1), failedRead()};
    int opened = 0;
    // Makes an opener over the first count reads that also counts its calls. The count is captured
    // by value because the returned lambda outlives this parameter; reads and opened are captured
    // by reference and live to the end of the test.
    const auto open = [&](size_t count) {
        return [&, count] {
            ++opened;
            return exports::readsOf({reads.data(), count});
        };
    };
    exports::exportHistoryReads(open(2), "History", platform);
    // The plate shape is not offered for history reads, so the indices shift: 1 is the workbook
    // here, while it is 2 for a shown read.
    EXPECT_EQ(panels.filters, (std::vector<std::string>{"CSV, one row per well (*.csv)", "Excel workbook (*.xlsx)",
                                        "Allotrope Simple Model JSON (*.json)"}));
    // The panel is open but the reads have not been fetched; the next answer must fetch them
    // exactly once.
    EXPECT_EQ(opened, 0);
    panels.answer(ui::SaveChoice{path("two"), 1});
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(workbookCells(path("two.xlsx")).object().value("names").toArray().size(), 3);

    // The third read is the failed one. As reads are opened only after the choice, this refusal
    // comes after the panel, and it must still leave no file.
    exports::exportHistoryReads(open(3), "History", platform);
    panels.answer(ui::SaveChoice{path("three"), 0});
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, "Could not export");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("three.csv"))));
}

}  // namespace
}  // namespace export_test
