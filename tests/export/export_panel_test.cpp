// Export… as the controller runs it: the save panel offers the formats with
// a name from the read's date, the chosen filter picks the writer, a name
// typed without an extension gets the format's; and the format list's rules.
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "exports/export_formats.h"
#include "exports/read_fields.h"
#include "files.h"
#include "independent_reader.h"
#include "ui_qt/windows/qt_panels.h"
#include "sample_reads.h"

namespace export_test {
namespace {

// Runs the save dialog from the test thread without blocking: beginSaveAs() opens it and returns,
// exportPanel() finds it, and the test works it by hand until the callback delivers a choice. That
// choice carries a filter index, which selects the writer, and a path, which the exported workbook
// is read back from. The second test needs no dialog and calls the extension and refusal rules
// directly. exportPanel() returns null when no visible dialog has the expected object name, so its
// result is asserted before use.
QFileDialog* exportPanel() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(widget);
            dialog && dialog->isVisible() && dialog->objectName() == "exportPanel")
            return dialog;
    return nullptr;
}

TEST(ExportPanel, ChosenFilterPicksTheFormatAndItsExtension) {
    QTemporaryDir folder;
    ui_qt::QtPanels panels;
    // The test works the dialog through its QFileDialog object, so it asks for Qt's own widgets
    // instead of the platform's panel.
    panels.setUseNativeDialogs(false);
    panels.setDirectory(folder.path());
    const core::ReadOut read = sampleRead(0);

    // The callback writes to these by reference, so they are declared before the dialog opens. The
    // flag tells a callback that never ran from one that ran with an empty choice.
    std::optional<ui::SaveChoice> chosen;
    bool finished = false;
    panels.beginSaveAs(exports::suggestedName(read, ""), exports::nameFilters(exports::readFormats()),
                       [&](std::optional<ui::SaveChoice> choice) {
                           chosen = std::move(choice);
                           finished = true;
                       });
    QFileDialog* dialog = exportPanel();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameFilters(), QStringList({"CSV, plate shape (*.csv)", "CSV, one row per well (*.csv)",
                                                  "Excel workbook (*.xlsx)",
                                                  "Allotrope Simple Model JSON (*.json)"}));
    EXPECT_EQ(dialog->selectedFiles().value(0), folder.filePath("Measurement 2024-03-05 14-07-09.csv"));

    dialog->selectNameFilter("Excel workbook (*.xlsx)");
    // selectNameFilter() changes the filter without the signal that a user's pick sends, so the
    // signal is emitted by hand for whatever listens to it.
    emit dialog->filterSelected("Excel workbook (*.xlsx)");
    dialog->selectFile(folder.filePath("plate 7"));
    // QFileDialog redeclares accept() as protected. The public virtual in QDialog still reaches
    // that override.
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_TRUE(finished);
    ASSERT_TRUE(chosen);
    // The index counts from zero in the order of readFormats(), so the third entry, Excel, is 2.
    // The same index looks up the writer below, so filters and formats must stay in one order.
    EXPECT_EQ(chosen->filter, 2);
    EXPECT_EQ(chosen->path, folder.filePath("plate 7.xlsx").toStdString());

    const auto& format = exports::readFormats()[static_cast<size_t>(chosen->filter)];
    const exports::ExportResult result =
        exports::exportRead(format.format, read, exports::withExtension(chosen->path, format));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(workbookCells(chosen->path).object().value("names").toVariant().toStringList().value(0), "All wells");
}

TEST(ExportFormats, ExtensionsAndOneReadPerPlateFile) {
    const auto& csv = exports::readFormats()[0];
    EXPECT_EQ(exports::withExtension("/data/run 5", csv), "/data/run 5.csv");
    EXPECT_EQ(exports::withExtension("/data/run 5.txt", csv), "/data/run 5.txt");
    // Only a dot in the last path component counts, and a leading one does not: "/data.d/run" and
    // ".hidden" both still get ".csv", while "run 5.txt" keeps the extension that was typed.
    EXPECT_EQ(exports::withExtension("/data.d/run", csv), "/data.d/run.csv");
    EXPECT_EQ(exports::withExtension("/data/.hidden", csv), "/data/.hidden.csv");
    EXPECT_EQ(exports::nameFilters(exports::historyFormats()),
              (std::vector<std::string>{"CSV, one row per well (*.csv)", "Excel workbook (*.xlsx)",
                                        "Allotrope Simple Model JSON (*.json)"}));

    QTemporaryDir folder;
    const std::vector<core::ReadOut> two = sampleReads(2);
    const std::string path = folder.filePath("plate.csv").toStdString();
    EXPECT_EQ(exports::exportReads(exports::ExportFormat::PlateCsv, exports::readsOf(two), path).status,
              exports::ExportResult::Status::Refused);
    // The refusal must come before anything is created, and entries() lists hidden files too, so a
    // leftover temporary file would fail here.
    EXPECT_TRUE(entries(folder.path()).isEmpty());
    EXPECT_TRUE(exports::exportReads(exports::ExportFormat::PlateCsv, exports::readsOf({two.data(), 1}), path).ok());
    EXPECT_TRUE(exports::exportReads(exports::ExportFormat::LongCsv, exports::readsOf(two), path).ok());
    // The long file has replaced the one-read plate file at the same path: one header row, then
    // one row per well for each of the two reads.
    EXPECT_EQ(csvRows(path).array().size(), 1 + 2 * core::kWells);
}

}  // namespace
}  // namespace export_test
