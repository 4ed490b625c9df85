// The spreadsheet opened by openpyxl: the long sheet first, one plate sheet
// per read with its header block, numbers stored as numbers in the right
// cells, texts as texts.
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "exports/xlsx_writer.h"
#include "files.h"
#include "independent_reader.h"
#include "sample_reads.h"

namespace export_test {
namespace {

// Writes workbooks with exportXlsx and compares them cell by cell with the sample reads they came
// from. workbookCells gives the sheet names in order and, for each sheet, a map from cell name to
// a pair of type and value; cellName builds the keys, and expectNumber and expectText check type
// and value together. An empty cell has no key, which is how a missing reference or note is told
// from a zero or an empty text. The second test checks that one failed read stops the whole
// export.
QString cellName(int row, int column) {   // 0-based
    // One letter reaches only to column 25, Z. The tests go up to column 12: cellName(8, 12) is
    // "M9".
    return QString(QChar('A' + column)) + QString::number(row + 1);
}

// A missing key gives an empty array, so the size check both reports the empty cell and protects
// the indexing below it. ASSERT leaves just this helper; the calling test goes on with its next
// cell.
void expectNumber(const QJsonObject& cells, const QString& cell, double value) {
    const QJsonArray found = cells.value(cell).toArray();
    ASSERT_EQ(found.size(), 2) << cell.toStdString() << " is empty";
    EXPECT_EQ(found[0].toString(), "n") << cell.toStdString() << " is not a number";
    EXPECT_DOUBLE_EQ(found[1].toDouble(), value) << cell.toStdString();
}

void expectText(const QJsonObject& cells, const QString& cell, const QString& text) {
    const QJsonArray found = cells.value(cell).toArray();
    ASSERT_EQ(found.size(), 2) << cell.toStdString() << " is empty";
    EXPECT_EQ(found[0].toString(), "s") << cell.toStdString();
    EXPECT_EQ(found[1].toString(), text) << cell.toStdString();
}

TEST(XlsxExport, NumbersAreNumbersInTheRightCells) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("reads.xlsx").toStdString();
    std::vector<core::ReadOut> reads = sampleReads(2);   // dual, single
    // Only the first read gets a note, so both the filled and the empty note cell are covered.
    reads[0].note = "plate 7";
    const exports::ExportResult result = exports::exportXlsx(exports::readsOf(reads), path);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.reads, 2);

    const QJsonObject book = workbookCells(path).object();
    // The list comparison also fixes the order of the sheets. The times have dots because a sheet
    // name may not contain a colon.
    EXPECT_EQ(book.value("names").toVariant().toStringList(),
              QStringList({"All wells", "1 2024-03-05 14.07.09", "2 2024-03-05 14.07.10"}));
    const QJsonObject sheets = book.value("sheets").toObject();

    const QJsonObject all = sheets.value("All wells").toObject();
    expectText(all, "A1", "read_id");
    expectText(all, "J1", "value");
    expectText(all, "K1", "note");
    for (int n = 0; n < 2; ++n)
        for (int i = 0; i < core::kWells; ++i) {
            const core::ReadOut& read = reads[static_cast<size_t>(n)];
            const core::WellReading& well = read.wells[static_cast<size_t>(i)];
            // Row 0 holds the headings, and each read takes kWells rows after it, so the second
            // read starts at row 1 + kWells.
            const int row = 1 + n * core::kWells + i;
            expectText(all, cellName(row, 0), QString::fromStdString(read.id));
            expectText(all, cellName(row, 2),
                       QString::fromStdString(core::wellName(core::wellRow(i), core::wellColumn(i))));
            // wellColumn counts from 0, the sheet from 1.
            expectNumber(all, cellName(row, 4), core::wellColumn(i) + 1);
            expectNumber(all, cellName(row, 5), 450);
            // For well 3 of the first read, row 4, this is 1030 in H5, with the reference 103 in
            // I5. Their difference is 927 and the well is one of the negative ones, so J5 holds
            // -0.927.
            expectNumber(all, cellName(row, 7), *well.measurement);
            if (well.reference)
                expectNumber(all, cellName(row, 8), *well.reference);
            else
                EXPECT_FALSE(all.contains(cellName(row, 8)));
            expectNumber(all, cellName(row, 9), *well.value);
            if (n == 0)
                expectText(all, cellName(row, 10), "plate 7");
            else
                EXPECT_FALSE(all.contains(cellName(row, 10)));
        }

    const QJsonObject first = sheets.value("1 2024-03-05 14.07.09").toObject();
    expectText(first, "A1", "Plate Reader");
    expectText(first, "B2", QString::fromStdString(reads[0].id));
    // The sample arrives at 13:07:09 UTC with an offset of 3600 seconds, hence 14:07:09+01:00. The
    // start in the next row is 40 seconds earlier.
    expectText(first, "B3", "2024-03-05T14:07:09+01:00");
    expectText(first, "B4", "2024-03-05T14:06:29+01:00");
    expectNumber(first, "B5", 450);
    expectNumber(first, "B6", 620);
    expectText(first, "B7", "medium, 10 s");
    expectText(first, "A8", "Note");
    expectText(first, "B8", "plate 7");
    // The 0-based row with the column numbers. Well (r, c) lies one row further down and one
    // column to the right, at (grid + 1 + r, c + 1), because column A holds the row letters.
    const int grid = exports::kPlateSheetGridRow;
    for (int c = 0; c < core::kColumns; ++c) expectNumber(first, cellName(grid, c + 1), c + 1);
    for (int r = 0; r < core::kRows; ++r) {
        expectText(first, cellName(grid + 1 + r, 0), QString(QChar('A' + r)));
        for (int c = 0; c < core::kColumns; ++c)
            expectNumber(first, cellName(grid + 1 + r, c + 1), *reads[0].well(r, c).value);
    }
    const QJsonObject second = sheets.value("2 2024-03-05 14.07.10").toObject();
    EXPECT_FALSE(second.contains("B6"));   // single filter: no reference
    // Well (7, 11) by the same rule: row grid + 1 + 7, column 11 + 1.
    expectNumber(second, cellName(grid + 8, 12), *reads[1].well(7, 11).value);
}

TEST(XlsxExport, FailedReadRefusesTheWholeWorkbook) {
    QTemporaryDir folder;
    // The good read comes first, so an export that wrote reads as it went would already have
    // something to leave behind.
    const std::vector<core::ReadOut> reads = {sampleRead(0), failedRead()};
    const exports::ExportResult result =
        exports::exportXlsx(exports::readsOf(reads), folder.filePath("reads.xlsx").toStdString());
    // Refused, not Failed: the data is the reason, not the disk.
    EXPECT_EQ(result.status, exports::ExportResult::Status::Refused);
    EXPECT_NE(result.error.find("could not be decoded"), std::string::npos) << result.error;
    EXPECT_TRUE(entries(folder.path()).isEmpty()) << entries(folder.path()).join(",").toStdString();
}

}  // namespace
}  // namespace export_test
