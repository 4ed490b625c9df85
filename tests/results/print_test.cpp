// Printing: the buttons and the grid's frame are hidden for the time of the
// print and shown again afterwards; the page is a landscape PDF page at 90 %
// with the title, the values and labels as real text; a print to a file
// that cannot be written says so and leaves no partial file.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include "fixture.h"
#include "ui_qt/printing/qt_printer.h"
#include "scratch_mount.h"

namespace results_test {
namespace {

using ui_memory::CallLog;

// Compared whole with the windows' log, so the order of the calls counts as well as their
// presence.
const CallLog kHidden = {"printButton.setTransparent(true)", "copyButton.setTransparent(true)",
                         "saveButton.setTransparent(true)", "arrayBox.setBorderType(0)"};
// The order is not that of hiding: the save button comes first here and third there.
const CallLog kShownAgain = {"saveButton.setTransparent(false)", "printButton.setTransparent(false)",
                             "copyButton.setTransparent(false)", "arrayBox.setBorderType(3)"};

// Takes the first log by value, so the shared constants stay as they are.
CallLog concat(CallLog a, const CallLog& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs a tool to its end, for at most a minute, and returns its standard output. A failure is
// recorded without stopping the test, so the caller goes on with whatever output there is.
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
    // Captures the left and right edge of a word's box. The closing "<" makes the whole word
    // match, not just its beginning.
    const QRegularExpression re("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">" +
                                QRegularExpression::escape(word) + "<");
    const auto match = re.match(html);
    EXPECT_TRUE(match.hasMatch()) << word.toStdString();
    // Right edge minus left edge: 100 and 145 give 45. Without a match both captures are empty and
    // the width is 0.
    return match.captured(2).toDouble() - match.captured(1).toDouble();
}

class Printing : public ResultsFixture {
protected:
    Printing() { qtApplication(); }
    QString pdf(const std::string& name) const { return QString::fromStdString(path(name)); }
};

TEST_F(Printing, CancelledPrintShowsButtonsAndFrameAgain) {
    fillSample();
    // Drops the calls logged while the sample was filled in, so that only those of the print are
    // compared.
    windows.log.clear();
    CallLog atPrint;
    // Copies the log in the middle of the print, when the hiding calls must be there and the
    // showing calls must not.
    printer.whilePrinting = [&] { atPrint = windows.log; };

    results::printMeas(context());

    EXPECT_EQ(atPrint, kHidden);
    EXPECT_EQ(windows.log, concat(kHidden, kShownAgain));
    EXPECT_EQ(printer.options.orientation, ui::Orientation::Landscape);
    EXPECT_DOUBLE_EQ(printer.options.scalingFactor, 0.9);
    EXPECT_FALSE(printer.options.heatMap);
    ASSERT_EQ(printer.reads.size(), 1u);
    // The last well: row 7 and column 11 have an even sum, so the text is " 8.444" with a blank
    // for the sign, and its value is 8.444.
    EXPECT_EQ(printer.reads[0].well(7, 11).text, sampleCell(7, 11));
    ASSERT_TRUE(printer.reads[0].well(7, 11).value);
    EXPECT_DOUBLE_EQ(*printer.reads[0].well(7, 11).value, std::stod(sampleCell(7, 11)));
    EXPECT_EQ(printer.reads[0].referenceLabel, kSampleReference);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Printing, HeatMapSwitchReachesThePrinter) {
    ui_memory::MemoryCheckBox heatMap("heatMap", 1);
    // outlets keeps only the address, so the check box must live until the print returns.
    outlets.heatMap = &heatMap;
    fillSample();
    results::printMeas(context());
    EXPECT_TRUE(printer.options.heatMap);
}

TEST_F(Printing, FailedPrintSaysWhyAfterTheButtonsAreBack) {
    fillSample();
    windows.log.clear();
    printer.outcome = {ui::PrintOutcome::Status::Failed, "/nowhere/page.pdf\nNo such file or directory"};
    CallLog atAlert;
    // Copies the log at the moment the alert runs. It must already hold the showing calls, so the
    // operator sees the buttons again behind the message.
    services.alerts.onRun = [&](const ui::Alert&) { atAlert = windows.log; };

    results::printMeas(context());

    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].message, "Could not print");
    EXPECT_EQ(alerts()[0].informative, "/nowhere/page.pdf\nNo such file or directory");
    EXPECT_EQ(atAlert, concat(kHidden, kShownAgain));
}

TEST_F(Printing, PdfIsOneLandscapePageWithValuesAndLabelsButNoButtons) {
    fillSample();
    windows.log.clear();
    // With a path given, the page goes to that file without a dialog.
    ui_qt::QtPrinter pdfPrinter(nullptr, pdf("page.pdf"));
    platform.printer = &pdfPrinter;

    results::printMeas(context());

    EXPECT_EQ(windows.log, concat(kHidden, kShownAgain));
    const QString info = run("pdfinfo", {pdf("page.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    const auto size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // Wider than high means landscape.
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());

    const QString text = run("pdftotext", {"-layout", pdf("page.pdf"), "-"});
    EXPECT_TRUE(text.contains("Plate Reader")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Plate Reader [0-9]+\\.[0-9]+"))) << "footer with the version";
    // The blank that stands for a plus sign is trimmed, since text taken from a PDF need not keep
    // it: " 1.037" is looked for as "1.037".
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c)
            EXPECT_TRUE(text.contains(QString::fromStdString(sampleCell(r, c)).trimmed())) << core::wellName(r, c);
    for (const std::string& label : {kSampleDate, kSampleFilter, kSampleReference})
        EXPECT_TRUE(text.contains(QString::fromStdString(label).trimmed())) << label;
    for (const char* word : {"Save", "Copy", "Print"}) EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive)) << word;
}

TEST_F(Printing, PageIsDrawnAtTheScalingFactor) {
    core::ReadOut read;
    read.dateLabel = kSampleDate;
    read.filterLabel = kSampleFilter;
    read.referenceLabel = kSampleReference;
    // The same labels are printed at full size and at 0.9, with no cell values, so the scaling
    // factor is the only difference between the two pages.
    ASSERT_FALSE(ui_qt::QtPrinter(nullptr, pdf("full.pdf")).printResults(read, {ui::Orientation::Landscape, 1.0}).failed());
    ASSERT_FALSE(ui_qt::QtPrinter(nullptr, pdf("scaled.pdf")).printResults(read, {ui::Orientation::Landscape, 0.9}).failed());
    // Comparing a ratio keeps the font's own width out of the check; results from 0.89 to 0.91
    // pass.
    EXPECT_NEAR(wordWidth(pdf("scaled.pdf"), "Reference:") / wordWidth(pdf("full.pdf"), "Reference:"), 0.9, 0.01);
}

TEST_F(Printing, CancelInTheStandardDialogPrintsNothing) {
    // The dialog itself is under test here, so a value left in the environment is cleared first.
    qunsetenv("PLATEREADER_PRINT_TO_PDF");
    ui_qt::QtPrinter dialogPrinter;
    platform.printer = &dialogPrinter;
    windows.log.clear();
    bool dialogShown = false;
    QTimer closer;
    // The dialog runs its own event loop inside printMeas(), so the test can reach it only from a
    // timer. The timer repeats, because the first ticks may come before the dialog is up.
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

// "Print to file" chosen in the standard dialog: the page goes through a
// temporary file too, and a folder that does not exist says so.
TEST_F(Printing, PrintToFileInTheDialogWritesThePageOrSaysWhy) {
    qunsetenv("PLATEREADER_PRINT_TO_PDF");
    ui_qt::QtPrinter dialogPrinter;
    platform.printer = &dialogPrinter;
    fillSample();
    // Two rounds with one printer: a folder that exists, then one that does not.
    for (const std::string& target : {path("dialog.pdf"), path("missing/dialog.pdf")}) {
        SCOPED_TRACE(target);
        alerts().clear();
        bool typed = false;
        QTimer typer;
        QObject::connect(&typer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* file = dialog ? dialog->findChild<QLineEdit*>("filename") : nullptr;
            // Once the name is typed, later ticks must not accept a second time while the dialog
            // closes.
            if (!file || typed) return;
            typed = true;
            file->setText(QString::fromStdString(target));
            dialog->accept();
        });
        typer.start(10);

        results::printMeas(context());

        if (!typed) GTEST_SKIP() << "the print dialog here offers no file";
        if (target == path("dialog.pdf")) {
            EXPECT_TRUE(alerts().empty());
            EXPECT_TRUE(run("pdftotext", {pdf("dialog.pdf"), "-"}).contains("Plate Reader"));
        } else {
            ASSERT_EQ(alerts().size(), 1u);
            EXPECT_EQ(alerts()[0].message, "Could not print");
            EXPECT_EQ(alerts()[0].informative, target + "\nNo such file or directory");
        }
    }
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would show.
    // The folder "missing" must not have been created either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"dialog.pdf"});
}

// Print-to-file goes through a temporary file: a target that cannot be
// written gives "Could not print" with the path and the reason, and leaves
// neither a partial file nor a temporary one.
class PrintToFileFailure : public Printing {
protected:
    // Prints the sample to the target and expects exactly one alert with the path and the reason.
    // Alerts add up within a test, so call it once per test; the printer it installs lives only
    // until it returns.
    void expectRefused(const std::string& target, const std::string& reason) {
        fillSample();
        ui_qt::QtPrinter filePrinter(nullptr, QString::fromStdString(target));
        platform.printer = &filePrinter;
        results::printMeas(context());
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].message, "Could not print");
        EXPECT_EQ(alerts()[0].informative, target + "\n" + reason);
    }
    // Lists a folder below the test's own; an empty name lists the test's folder itself.
    QStringList entries(const std::string& name) const {
        return QDir(QString::fromStdString(path(name))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }
};

TEST_F(PrintToFileFailure, MissingFolder) {
    expectRefused(path("missing/page.pdf"), "No such file or directory");
    // The print must not create the folder it lacks.
    EXPECT_FALSE(QDir(QString::fromStdString(path("missing"))).exists());
}

TEST_F(PrintToFileFailure, NameThatIsAFolder) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("page.pdf"));
    expectRefused(path("page.pdf"), "Is a directory");
    // The folder that stood in the way is still there, with nothing beside it.
    EXPECT_EQ(entries(""), QStringList{"page.pdf"});
}

TEST_F(PrintToFileFailure, FullVolumeLeavesNoCutOffFile) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("full"));
    ScratchMount volume(path("full"), "size=8k");
    if (!volume.ok()) GTEST_SKIP() << "cannot mount a scratch volume here";
    // An earlier page takes up part of the 8 KiB, so the new one runs out of room. Its 3000 equal
    // bytes make damage easy to see: they must read back unchanged.
    const std::string old(3000, 'o');
    writeFile(path("full/page.pdf"), old);

    expectRefused(path("full/page.pdf"), "No space left on device");
    EXPECT_EQ(readFile(path("full/page.pdf")), old);
    EXPECT_EQ(entries("full"), QStringList{"page.pdf"});
}

TEST_F(PrintToFileFailure, ReadOnlyVolume) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("ro"));
    ScratchMount volume(path("ro"), "size=64k");
    if (!volume.ok()) GTEST_SKIP() << "cannot mount a scratch volume here";
    // Only now does the volume refuse writes; it was mounted writable.
    ASSERT_TRUE(volume.remountReadOnly());
    fillSample();
    ui_qt::QtPrinter filePrinter(nullptr, pdf("ro/page.pdf"));
    platform.printer = &filePrinter;
    results::printMeas(context());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].message, "Could not print");
    // Checks just the path and the line break. Any reason may follow, unlike in expectRefused(),
    // which compares the whole text.
    EXPECT_TRUE(QString::fromStdString(alerts()[0].informative).startsWith(pdf("ro/page.pdf") + "\n"));
    EXPECT_TRUE(entries("ro").isEmpty());
}

}  // namespace
}  // namespace results_test
