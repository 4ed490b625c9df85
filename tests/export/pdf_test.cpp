// "Export PDF…": one landscape A4 page of vector text and shapes, with the
// title, the date, the filters, the shaking, every value, the footer with
// the program's version, and with the heat map on its colours and legend.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "exports/heat_scale.h"
#include "ui_qt/printing/qt_printer.h"
#include "sample_reads.h"

namespace export_test {
namespace {

// Writes a sample read to PDF and inspects the file from outside with the Poppler tools: pdfinfo
// for page count, size and title, pdftotext for the wording, pdftoppm for the colours. run()
// starts each tool, waits for it and returns its standard output, recording a failure without
// ending the test. The fixture's write() and pixelsOf() share one temporary folder, and a page has
// to be written before it can be measured. The tests cover the plain page, the heat-map page and a
// target that cannot be opened.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PdfExport : public ::testing::Test {
protected:
    QString pdf(const char* name) const { return folder.filePath(name); }
    ui::PrintOutcome write(const char* name, bool heatMap) {
        return printer.exportPdf(read, {ui::Orientation::Landscape, 0.9, heatMap}, pdf(name).toStdString());
    }
    // How many pixels of the page at 50 dpi have exactly this colour.
    int pixelsOf(const QString& file, exports::Rgb rgb) {
        // With -singlefile the tool adds only ".png" to the name given, with no page number, so
        // each call overwrites the image before it. At 50 dpi a landscape A4 page is about 585 by
        // 413 pixels.
        run("pdftoppm", {"-r", "50", "-png", "-singlefile", file, folder.filePath("page")});
        const QImage page(folder.filePath("page.png"));
        // A page that failed to load has no pixels and would count as 0, which is the very result
        // the plain page expects, so the load is checked separately.
        EXPECT_FALSE(page.isNull());
        int count = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y) == QColor(rgb.r, rgb.g, rgb.b)) ++count;
        return count;
    }

    QTemporaryDir folder;
    ui_qt::QtPrinter printer;
    // Not const, because a test sets the note before it writes the page.
    core::ReadOut read = sampleRead(4);
};

TEST_F(PdfExport, OneLandscapePageWithTitleDateNoteFiltersShakingValuesAndVersion) {
    read.note = "plate 7";
    const ui::PrintOutcome outcome = write("read.pdf", false);
    ASSERT_FALSE(outcome.failed()) << outcome.error;

    const QString info = run("pdfinfo", {pdf("read.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    const auto size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // The size is given as width, then height, so landscape means that the first number is the
    // larger.
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Plate Reader"))) << info.toStdString();

    const QString text = run("pdftotext", {"-layout", pdf("read.pdf"), "-"});
    for (const char* expected : {"Plate Reader", "2024-03-05 14:07:13", "Filter: 450", "Reference: 620",
                                 "Shaking: medium, 10 s", "Note: plate 7"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    // The title contains the same two words, so the digits after them are what identifies the
    // footer.
    EXPECT_TRUE(text.contains(QRegularExpression("Plate Reader [0-9]+\\.[0-9]+"))) << "footer with the version";
    for (int c = 1; c <= core::kColumns; ++c) EXPECT_TRUE(text.contains(QString::number(c)));
    for (const core::WellReading& well : read.wells)
        EXPECT_TRUE(text.contains(QString::fromStdString(well.text).trimmed())) << well.text;
    // The counterpart to the heat-map test: the scale's last colour must not appear at all while
    // the switch is off.
    EXPECT_EQ(pixelsOf(pdf("read.pdf"), exports::viridis().back()), 0);
}

TEST_F(PdfExport, HeatMapPageCarriesTheScaleAndBothEndsOfTheLegend) {
    ASSERT_FALSE(write("heat.pdf", true).failed());
    // The lowest and the highest well are filled with the scale's ends.
    EXPECT_GT(pixelsOf(pdf("heat.pdf"), exports::viridis().front()), 50);
    EXPECT_GT(pixelsOf(pdf("heat.pdf"), exports::viridis().back()), 50);
    const QString text = run("pdftotext", {"-layout", pdf("heat.pdf"), "-"});
    // The legend repeats the lowest and the highest value below the grid.
    double low = *read.wells[0].value;
    // Both searches start from the first well and dereference each value unchecked, so the sample
    // read must have a value in every well.
    double high = low;
    for (const core::WellReading& well : read.wells) low = std::min(low, *well.value), high = std::max(high, *well.value);
    // One match is the well itself and the other the legend. This holds only while no other well
    // shows the same three decimals, so the sample read needs a single lowest and a single highest
    // value.
    EXPECT_EQ(text.count(QString::number(low, 'f', 3)), 2) << text.toStdString();
    EXPECT_EQ(text.count(QString::number(high, 'f', 3)), 2) << text.toStdString();
    for (const core::WellReading& well : read.wells)
        EXPECT_TRUE(text.contains(QString::fromStdString(well.text).trimmed())) << well.text;
}

TEST_F(PdfExport, AnUnwritableTargetGivesTheReasonAndNoFile) {
    const ui::PrintOutcome outcome =
        printer.exportPdf(read, {}, folder.filePath("missing/read.pdf").toStdString());
    EXPECT_TRUE(outcome.failed());
    // The folder "missing" is never created, so opening the file fails, and the system's own
    // wording for that error must arrive unchanged.
    EXPECT_EQ(outcome.error, "No such file or directory");
}

}  // namespace
}  // namespace export_test
