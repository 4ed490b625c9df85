// The series report as a real PDF file, read back by pdftotext: the
// series' label, how it was read, the chart and the parameter table, which
// runs on to further pages when every well has a row; printing goes the
// same way when sent to a file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>

#include "ui_qt/series/series_window.h"
#include "series_fixture.h"
#include "widgets/gui_input.h"

namespace {

using ui_qt::SeriesWindow;

// Failures here are EXPECTs, so the caller still gets whatever was printed and its own checks fail
// after these. Each argument reaches the program as it stands, with no shell, so a path with
// spaces needs no quoting.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Takes the number after the colon of pdfinfo's "Pages:" line; 0, when there is no such line,
// fails either test's page check.
int pages(const QString& pdf) {
    for (const QString& line : run("pdfinfo", {pdf}).split(u'\n'))
        if (line.startsWith("Pages:")) return line.section(u':', 1).trimmed().toInt();
    return 0;
}

// Every well of the linear series, shaken, read on ttyUSB0.
series::Series shakenSeries() {
    series::Series s("rep");
    for (int c = 1; c <= 8; ++c) {
        const double t = (c - 1) * 30.0;
        auto read = series_testing::makeRead("rep", c, t, [t](int w) { return series_testing::linearValue(w, t); });
        // These four fields supply the report's shaking and reader lines and the end of its label;
        // the reads' 30 s spacing supplies the interval.
        read.shaking = {"high", 5};
        read.port = "ttyUSB0";
        read.stableName = "usb-FTDI_FT232R_XY-if00-port0";
        read.note = "plate 7";
        s.append(read);
    }
    return s;
}

class SeriesReportPdf : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test sends keys to a window
    // that never became active.
    void SetUp() override {
        window.setSeries(shakenSeries());
        window.selectWells({core::wellIndex(1, 0)});
        ASSERT_TRUE(gui::showActive(&window));
    }
    QString pdf(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Declared before the window, so it is destroyed after it: the folder and the PDFs in it
    // outlast the window. Each test gets its own.
    QTemporaryDir dir;
    SeriesWindow window;
};

TEST_F(SeriesReportPdf, HoldsTheLabelTheDetailsAndEveryParameterRow) {
    int asked = 0;
    QObject::connect(&window, &SeriesWindow::reportRequested, [&] { ++asked; });
    // The click is checked by its signal alone; the file is written by the separate call below,
    // with a path the test chooses.
    gui::click(window.exportPdfButton);
    EXPECT_EQ(asked, 1);

    ASSERT_FALSE(window.exportReportPdf(pdf("report.pdf")).failed());
    // "-layout" keeps the cells of a table row on one text line, which the row checks below rely
    // on; "-" sends the text to standard output, where run() picks it up.
    const QString text = run("pdftotext", {"-layout", pdf("report.pdf"), "-"});
    EXPECT_TRUE(text.contains("Series 2026-03-04 09:00:00, 450/620, plate 7")) << text.left(600).toStdString();
    EXPECT_TRUE(text.contains("Filters 450/620"));
    EXPECT_TRUE(text.contains("Shaking: high, 5 s"));
    EXPECT_TRUE(text.contains("Interval: 30 s"));
    EXPECT_TRUE(text.contains("Reader: ttyUSB0 (usb-FTDI_FT232R_XY-if00-port0)"));
    EXPECT_TRUE(text.contains("Kinetic parameters"));
    EXPECT_TRUE(text.contains("Max slope"));
    EXPECT_TRUE(text.contains("Time (s)"));   // the chart's axis title, drawn as text
    // A row per well, the last one on a later page: B1's slope is 0.013/s = 780 mOD/min.
    EXPECT_GE(pages(pdf("report.pdf")), 2);
    EXPECT_TRUE(text.contains("Page 2"));
    // The whitespace after B1 keeps B10, B11 and B12 out. value(0) gives an empty string when no
    // line matches, so a missing row fails the check below instead of indexing past the end.
    const QString b1 = text.section(QStringLiteral("\n"), 0, -1).split(u'\n').filter(QRegularExpression("^\\s*B1\\s")).value(0);
    EXPECT_TRUE(b1.contains(" 780 ")) << b1.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("\\n\\s*H12\\s")));
}

TEST_F(SeriesReportPdf, GroupsOfTheLayoutAndPrintingToAFile) {
    analysis::Layout layout;
    // Wells 12 to 14 are B1 to B3, rising by 0.013, 0.014 and 0.015 a second. No well is a blank.
    for (const int w : {12, 13, 14}) layout.wells[static_cast<size_t>(w)] = {analysis::WellType::Sample, "growth", {}};
    window.setPlateLayout(layout);
    qputenv("PLATEREADER_PRINT_TO_PDF", pdf("printed.pdf").toUtf8());
    int asked = 0;
    QObject::connect(&window, &SeriesWindow::printRequested, [&] { ++asked; });
    gui::key(&window, Qt::Key_R, Qt::AltModifier, QStringLiteral("r"));
    ASSERT_TRUE(gui::waitFor([&] { return asked == 1; }));
    const ui::PrintOutcome printed = window.printReport();
    // Cleared before the ASSERT below, which would leave the function and let the variable reach
    // later tests in this process.
    qunsetenv("PLATEREADER_PRINT_TO_PDF");
    ASSERT_FALSE(printed.failed()) << printed.error;
    const QString text = run("pdftotext", {"-layout", pdf("printed.pdf"), "-"});
    // With a layout the table no longer has a row for all 96 wells, so the report that ran to a
    // second page above fits on one.
    EXPECT_EQ(pages(pdf("printed.pdf")), 1);
    EXPECT_TRUE(text.contains("groups from the layout applied"));
    const QString group = text.split(u'\n').filter(QRegularExpression("^\\s*growth\\s")).value(0);
    EXPECT_TRUE(group.contains("sample")) << group.toStdString();
    EXPECT_TRUE(group.contains(" 840 ")) << group.toStdString();   // the mean of 780, 840, 900
    EXPECT_TRUE(text.contains("growth (mean)"));                     // the chart's legend
}

TEST_F(SeriesReportPdf, AFolderInTheWayIsAFailureWithItsReason) {
    // A folder bearing the target's name can't be opened for writing even by root, whereas removed
    // write permission would not stop root.
    ASSERT_TRUE(QDir(dir.path()).mkdir("in the way.pdf"));
    const ui::PrintOutcome refused = window.exportReportPdf(pdf("in the way.pdf"));
    EXPECT_TRUE(refused.failed());
    EXPECT_EQ(refused.error, "Is a directory");
}

}  // namespace
