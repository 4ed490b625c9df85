// A read that carries a plate layout, exported: the long CSV's added columns
// and the spreadsheet's added sheets read back by Python's csv module and
// openpyxl, the PDF's second page by pdftotext; a read without a layout
// keeps every byte of its exports.
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "analysis/reduction_exports.h"
#include "exports/csv_writer.h"
#include "exports/export_formats.h"
#include "exports/xlsx_writer.h"
#include "files.h"
#include "independent_reader.h"
#include "ui_qt/printing/qt_printer.h"
#include "sample_reads.h"
#include "support/layout_plate.h"

namespace export_test {
namespace {

// Exports one read with a plate layout through the CSV, spreadsheet and PDF writers and compares
// what comes back with the response function the plate was built from. For CSV and spreadsheet the
// additions come from analysis::layoutExtras, passed as the last argument; the PDF call takes the
// read alone. Copies of the read with the layout cleared serve as the control. GoogleTest builds a
// new fixture for each test, so each has its own folder and file names cannot collide between
// tests.
class LayoutExport : public ::testing::Test {
protected:
    std::string path(const char* name) const { return folder.filePath(name).toStdString(); }
    QTemporaryDir folder;
    const core::ReadOut read = layout_plate::read();
};

TEST_F(LayoutExport, LongCsvGainsTheLayoutColumnsAfterItsOwn) {
    ASSERT_TRUE(exports::exportRead(exports::ExportFormat::LongCsv, read, path("long.csv"), analysis::layoutExtras).ok());
    const QJsonArray rows = csvRows(path("long.csv")).array();
    // Wells outside the layout keep their row too, so the count depends on the plate size and not
    // on how much of it is laid out.
    ASSERT_EQ(rows.size(), 1 + core::kWells);
    const QJsonArray header = rows[0].toArray();
    ASSERT_EQ(header.size(), 15);
    EXPECT_EQ(header[10].toString(), "note");
    EXPECT_EQ(header[9].toString(), "value");
    EXPECT_EQ(header[11].toString(), "type");
    EXPECT_EQ(header[12].toString(), "group");
    EXPECT_EQ(header[13].toString(), "blank_corrected");
    EXPECT_EQ(header[14].toString(), "concentration");
    // Row 0 is the header, so the well with index 0 is in row 1. Columns 0 to 10 belong to the
    // plain format and 11 to 14 come from the layout.
    auto row = [&](int well) { return rows[1 + well].toArray(); };

    const QJsonArray blank = row(core::wellIndex(0, 0));
    EXPECT_EQ(blank[2].toString(), "A1");
    EXPECT_EQ(blank[11].toString(), "blank");
    // Subtracting the blank from a blank well leaves zero up to rounding, hence a tolerance
    // instead of an exact text.
    EXPECT_NEAR(blank[13].toString().toDouble(), 0.0, 1e-12);
    EXPECT_EQ(blank[14].toString(), "");

    const QJsonArray standard = row(core::wellIndex(1, 1));   // B2: S2, 500
    EXPECT_EQ(standard[11].toString(), "standard");
    EXPECT_EQ(standard[12].toString(), "S2");
    // response(500) is compared without adding the blank, because this column already has it
    // subtracted.
    EXPECT_NEAR(standard[13].toString().toDouble(), layout_plate::response(500), 1e-9);
    EXPECT_EQ(standard[14].toString(), "500");

    // P2 (150) and P4 (300, diluted 1:10) read off the curve.
    EXPECT_NEAR(row(core::wellIndex(1, 3))[14].toString().toDouble(), 150.0, 1.5);
    // The curve gives 300 for the diluted well and the factor of 10 is multiplied back in: 300 x
    // 10 = 3000. Both tolerances are one percent of the expected concentration.
    EXPECT_NEAR(row(core::wellIndex(3, 4))[14].toString().toDouble(), 3000.0, 30.0);

    const QJsonArray unused = row(core::wellIndex(7, 11));
    // An unused well still writes its four layout fields, empty, so that every row is as wide as
    // the header.
    ASSERT_EQ(unused.size(), 15);
    for (int i = 11; i < 15; ++i) EXPECT_EQ(unused[i].toString(), "") << i;
}

TEST_F(LayoutExport, WithoutALayoutTheLongCsvAndTheSpreadsheetStayAsTheyWere) {
    core::ReadOut plain = read;
    plain.layout.clear();
    ASSERT_TRUE(exports::exportRead(exports::ExportFormat::LongCsv, plain, path("with.csv"), analysis::layoutExtras).ok());
    ASSERT_TRUE(exports::exportRead(exports::ExportFormat::LongCsv, plain, path("without.csv")).ok());
    // Both files come from the same read without a layout, one with the extras function and one
    // without. Equal bytes show that the function adds nothing, not even empty columns, when the
    // layout is empty.
    EXPECT_EQ(readBytes(path("with.csv")), readBytes(path("without.csv")));
    EXPECT_EQ(readBytes(path("with.csv")).substr(0, std::strlen(exports::kLongCsvHeader)), exports::kLongCsvHeader);

    ASSERT_TRUE(exports::exportRead(exports::ExportFormat::Xlsx, plain, path("plain.xlsx"), analysis::layoutExtras).ok());
    const QJsonObject book = workbookCells(path("plain.xlsx")).object();
    EXPECT_EQ(book["names"].toArray().size(), 2);
    // Column L is the first one the layout's columns would take, after the eleven plain ones that
    // end at K.
    EXPECT_FALSE(book["sheets"].toObject()["All wells"].toObject().contains("L1"));
}

TEST_F(LayoutExport, SpreadsheetGainsLayoutBlankCorrectedGroupsAndCurveSheets) {
    ASSERT_TRUE(exports::exportRead(exports::ExportFormat::Xlsx, read, path("read.xlsx"), analysis::layoutExtras).ok());
    const QJsonObject book = workbookCells(path("read.xlsx")).object();
    QStringList names;
    for (const auto& name : book["names"].toArray()) names << name.toString();
    ASSERT_EQ(names.size(), 6) << names.join(", ").toStdString();
    EXPECT_EQ(names[0], "All wells");
    // The first two sheets are there without a layout as well, so the layout's own sheets start at
    // index 2.
    EXPECT_EQ(names.mid(2), QStringList({"1 Layout", "1 Blank-corrected", "1 Groups", "1 Curve"}));
    const QJsonObject sheets = book["sheets"].toObject();

    const QJsonObject all = sheets["All wells"].toObject();
    EXPECT_EQ(all["L1"].toArray()[1].toString(), "type");
    EXPECT_EQ(all["O1"].toArray()[1].toString(), "concentration");
    EXPECT_EQ(all["L2"].toArray()[1].toString(), "blank");   // A1
    // The type is checked along with the value: a concentration written as text would read back as
    // "s" and could not be calculated with in the spreadsheet.
    EXPECT_EQ(all["O3"].toArray()[0].toString(), "n");       // A2, a standard's own concentration
    EXPECT_EQ(all["O3"].toArray()[1].toDouble(), 1000.0);

    const QJsonObject layout = sheets["1 Layout"].toObject();
    EXPECT_EQ(layout["A1"].toArray()[1].toString(), "Well");
    EXPECT_EQ(layout["A2"].toArray()[1].toString(), "A1");
    EXPECT_EQ(layout["B2"].toArray()[1].toString(), "blank");

    // Plate-shaped: B2 is well A1, C3 is well B2.
    const QJsonObject corrected = sheets["1 Blank-corrected"].toObject();
    // Row 1 and column A hold the headings, which shifts each well by one row and one column.
    EXPECT_EQ(corrected["A3"].toArray()[1].toString(), "B");
    EXPECT_NEAR(corrected["C3"].toArray()[1].toDouble(), layout_plate::response(500), 1e-9);
    // The reader leaves out cells without a value, so a missing key means an empty cell. M is the
    // thirteenth column and therefore plate column 12; sheet row 9 is plate row H.
    EXPECT_FALSE(corrected.contains("M9"));   // H12 is not in the layout

    const QJsonObject groups = sheets["1 Groups"].toObject();
    EXPECT_EQ(groups["A1"].toArray()[1].toString(), "Group");
    QStringList groupNames;
    // The scan ends at the first row without a name, so a gap in the list would cut it short and
    // fail the comparison below.
    for (int row = 2; groups.contains(QStringLiteral("A%1").arg(row)); ++row)
        groupNames << groups[QStringLiteral("A%1").arg(row)].toArray()[1].toString();
    // The order is part of the check: standards and samples alternate here instead of being sorted
    // by name.
    EXPECT_EQ(groupNames, QStringList({"blank", "S1", "P1", "S2", "P2", "S3", "P3", "S4", "P4", "S5", "S6", "S7", "S8"}));

    const QJsonObject curve = sheets["1 Curve"].toObject();
    QMap<QString, double> values;
    for (int row = 2; curve.contains(QStringLiteral("A%1").arg(row)); ++row) {
        const QJsonArray value = curve[QStringLiteral("B%1").arg(row)].toArray();
        // The sheet mixes text and numbers in column B, and only numbers are kept. A name with an
        // empty B cell yields an empty array, which the size check skips before it is indexed.
        if (value.size() == 2 && value[0].toString() == "n")
            values[curve[QStringLiteral("A%1").arg(row)].toArray()[1].toString()] = value[1].toDouble();
    }
    // QMap::value() returns 0.0 for a name that is not there, so a missing row fails this check
    // instead of passing unnoticed.
    EXPECT_NEAR(values.value("c"), 60.0, 0.6);
    EXPECT_NEAR(values.value("R²"), 1.0, 1e-6);
    EXPECT_NEAR(values.value("blank"), layout_plate::kBlank, 1e-12);
}

// Runs a command-line tool to its end and returns its standard output. The arguments go to the
// program directly, without a shell, so paths need no quoting. A timeout or a non-zero exit is
// recorded as a failure but does not stop the test, and the output so far is still returned.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(LayoutExport, PdfGainsAPageWithTheCurveChartAndTheGroupTable) {
    ui_qt::QtPrinter printer;
    ASSERT_FALSE(printer.exportPdf(read, {ui::Orientation::Landscape, 0.9, false}, path("read.pdf")).failed());
    const QString info = run("pdfinfo", {QString::fromStdString(path("read.pdf"))});
    // The line break in the pattern ends the number, so 20 pages would not pass as 2.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
    // The two page options limit the text to page 2, so a match cannot come from the plate page.
    // The final "-" sends the text to standard output, where run() collects it.
    const QString second =
        run("pdftotext", {"-f", "2", "-l", "2", "-layout", QString::fromStdString(path("read.pdf")), "-"});
    // The bracket after 4PL is left open on purpose, so the check does not depend on what follows
    // the model's name in the heading.
    for (const char* expected : {"Standard curve and groups", "Standard curve (4PL", "Standards", "Fitted curve",
                                 "Concentration (ng/mL)", "Group", "CV %", "P4", "S8", "blank"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(expected))) << expected << "\n" << second.toStdString();

    core::ReadOut plain = read;
    plain.layout.clear();
    ASSERT_FALSE(printer.exportPdf(plain, {ui::Orientation::Landscape, 0.9, false}, path("plain.pdf")).failed());
    EXPECT_TRUE(run("pdfinfo", {QString::fromStdString(path("plain.pdf"))}).contains(QRegularExpression("Pages:\\s+1\\n")));
}

}  // namespace
}  // namespace export_test
