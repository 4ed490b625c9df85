// Printing: the buttons and the grid's frame are hidden for the time of the
// print and shown again afterwards; the page is a landscape PDF page at 90 %
// with the values and labels as real text.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include "fixture.h"
#include "qt/qt_printer.h"

namespace results_test {
namespace {

using ui_memory::CallLog;

const CallLog kHidden = {"printButton.setTransparent(true)", "copyButton.setTransparent(true)",
                         "saveButton.setTransparent(true)", "arrayBox.setBorderType(0)"};
const CallLog kShownAgain = {"saveButton.setTransparent(false)", "printButton.setTransparent(false)",
                             "copyButton.setTransparent(false)", "arrayBox.setBorderType(3)"};

CallLog concat(CallLog a, const CallLog& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Width in points of the first word `word` that pdftotext -bbox finds.
double wordWidth(const QString& pdf, const QString& word) {
    const QString html = run("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpression re("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">" +
                                QRegularExpression::escape(word) + "<");
    const auto match = re.match(html);
    EXPECT_TRUE(match.hasMatch()) << word.toStdString();
    return match.captured(2).toDouble() - match.captured(1).toDouble();
}

class Printing : public ResultsFixture {
protected:
    Printing() { qtApplication(); }
    QString pdf(const std::string& name) const { return QString::fromStdString(path(name)); }
};

TEST_F(Printing, CancelledPrintShowsButtonsAndFrameAgain) {
    fillSample();
    windows.log.clear();
    CallLog atPrint;
    printer.whilePrinting = [&] { atPrint = windows.log; };

    results::printMeas(context());

    EXPECT_EQ(atPrint, kHidden);
    EXPECT_EQ(windows.log, concat(kHidden, kShownAgain));
    EXPECT_EQ(printer.orientation, ui::Orientation::Landscape);
    EXPECT_DOUBLE_EQ(printer.scalingFactor, 0.9);
    ASSERT_EQ(printer.pages.size(), 1u);
    EXPECT_EQ(printer.pages[0].rows[7][11], sampleCell(7, 11));
    EXPECT_EQ(printer.pages[0].refFilter, kSampleReference);
}

TEST_F(Printing, PdfIsOneLandscapePageWithValuesAndLabelsButNoButtons) {
    fillSample();
    windows.log.clear();
    ui_qt::QtPrinter pdfPrinter(nullptr, pdf("page.pdf"));
    platform.printer = &pdfPrinter;

    results::printMeas(context());

    EXPECT_EQ(windows.log, concat(kHidden, kShownAgain));
    const QString info = run("pdfinfo", {pdf("page.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    const auto size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());

    const QString text = run("pdftotext", {"-layout", pdf("page.pdf"), "-"});
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c)
            EXPECT_TRUE(text.contains(QString::fromStdString(sampleCell(r, c)).trimmed())) << core::wellName(r, c);
    for (const std::string& label : {kSampleDate, kSampleFilter, kSampleReference})
        EXPECT_TRUE(text.contains(QString::fromStdString(label).trimmed())) << label;
    for (const char* word : {"Save", "Copy", "Print"}) EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive)) << word;
}

TEST_F(Printing, PageIsDrawnAtTheScalingFactor) {
    const ui::ResultsPage page{{}, kSampleDate, kSampleFilter, kSampleReference};
    ui_qt::QtPrinter(nullptr, pdf("full.pdf")).printResults(page, ui::Orientation::Landscape, 1.0);
    ui_qt::QtPrinter(nullptr, pdf("scaled.pdf")).printResults(page, ui::Orientation::Landscape, 0.9);
    EXPECT_NEAR(wordWidth(pdf("scaled.pdf"), "Reference:") / wordWidth(pdf("full.pdf"), "Reference:"), 0.9, 0.01);
}

TEST_F(Printing, CancelInTheStandardDialogPrintsNothing) {
    qunsetenv("PLATEREADER_PRINT_TO_PDF");
    ui_qt::QtPrinter dialogPrinter;
    platform.printer = &dialogPrinter;
    windows.log.clear();
    bool dialogShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    closer.start(10);

    results::printMeas(context());

    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(windows.log, concat(kHidden, kShownAgain));
}

}  // namespace
}  // namespace results_test
