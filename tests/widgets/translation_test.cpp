// The windows in German: every label translated, the core's English texts
// translated where they are shown, while what the core reads back, the
// result text and the grid's numbers stay exactly as in English.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include "qtcore/core_texts.h"
#include "ui_qt/history/history_model.h"
#include "ui_qt/printing/qt_printer.h"
#include "ui_qt/windows/main_window.h"
#include "ui_qt/windows/outlet_windows.h"
#include "ui_qt/windows/results_window.h"
#include "ui_qt/windows/setup_window.h"
#include "results/plate_grid.h"
#include "results/result_text.h"

namespace {

// The catalogue as built: build/translations beside build/tests.
QString germanCatalogue() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../translations/platereader_de.qm"));
}

struct German : ::testing::Test {
    QTranslator translator;
    void SetUp() override {
        ASSERT_TRUE(translator.load(germanCatalogue())) << germanCatalogue().toStdString();
        QCoreApplication::installTranslator(&translator);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&translator); }
};

struct Line {
    const char* english;
    const char* shown;
};

TEST_F(German, CoreTextsAreTranslatedLineByLineTheirDataKept) {
    const Line lines[] = {
        {"...measuring...", "...Messung läuft..."},
        {"...shaking 30 seconds...", "...30 Sekunden schütteln..."},
        {"Motor position lost.\rRecalibrating...", "Motorposition verloren.\nNeue Kalibrierung..."},
        {"/home/lab/Measurement.txt\nThe file is not UTF-8 text.",
         "/home/lab/Measurement.txt\nDie Datei ist kein UTF-8-Text."},
        {"The file holds 12 characters; a result file needs at least 728.",
         "Die Datei enthält 12 Zeichen; eine Ergebnisdatei braucht mindestens 728."},
        {"Please (re-)connect Reader to USB and power and restart\n"
         "ttyUSB0: Permission denied (add your user to the group \"dialout\" that owns the device, then log in again)",
         "Bitte das Lesegerät (erneut) an USB und Strom anschließen und neu starten\n"
         "ttyUSB0: Permission denied (nehmen Sie Ihren Benutzer in die Gruppe „dialout“ auf, der das Gerät gehört, und "
         "melden Sie sich neu an)"},
        {"ttyS4: could not be opened", "ttyS4: konnte nicht geöffnet werden"},
        // Data that looks like a placeholder is data.
        {"Serial Port %1%2 was connected to your computer.",
         "Die serielle Schnittstelle %1%2 wurde an den Computer angeschlossen."},
        // The reader's own reply has no translation and is shown as it came.
        {"MNer03", "MNer03"},
        {"", ""},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.english);
        EXPECT_EQ(qtcore::coreText(std::string(line.english)).toStdString(), line.shown);
    }
}

TEST_F(German, WindowsShowGermanLabelsYetTheCoreReadsEnglish) {
    ui_qt::OutletWindows windows;
    auto* main = static_cast<ui_qt::MainWindow*>(windows.mainWindow());
    EXPECT_EQ(main->measureButton->text(), QStringLiteral("&Messen"));
    EXPECT_EQ(main->loadButton->text(), QStringLiteral("&Laden"));
    EXPECT_EQ(main->settingsButton->text(), QStringLiteral("&Einstellungen"));
    EXPECT_EQ(main->menu.quit->text(), QStringLiteral("&Beenden"));
    EXPECT_EQ(windows.resultsWindow()->findChild<QPushButton*>(QStringLiteral("saveButton"))->text(),
              QStringLiteral("&Speichern"));
    EXPECT_EQ(windows.setupWindow()->windowTitle(), QStringLiteral("Neue Messung"));

    // The shaking modes are shown in German; the dialogue uses their names.
    const core::Outlets& o = windows.outlets();
    auto* modes = windows.setupWindow()->findChild<QComboBox*>(QStringLiteral("shakingMode"));
    EXPECT_EQ(modes->itemText(1), QStringLiteral("schwach"));
    EXPECT_EQ(o.shakingMode->itemTitles(), (std::vector<std::string>{"---", "low", "medium", "high", "wide"}));
    o.shakingMode->selectIndex(3);
    EXPECT_EQ(o.shakingMode->selectedTitle(), "high");

    // Status line and result labels: German on screen, English to the core.
    o.InitInfo->setText("..checking filters..");
    EXPECT_EQ(main->initInfo->text(), QStringLiteral("..Filter werden geprüft.."));
    EXPECT_EQ(o.InitInfo->text(), "..checking filters..");
    o.RefFilter->setText("Reference: 620nm");
    EXPECT_EQ(windows.resultsWindow()->findChild<QLabel*>(QStringLiteral("RefFilter"))->text(),
              QStringLiteral("Referenz: 620nm"));
    EXPECT_EQ(o.RefFilter->text(), "Reference: 620nm");
}

// The shaking of a read reads as the set-up window says it, in the history
// and on the printed page (which the PDF export draws too).
TEST_F(German, ShakingModesReadAsInTheSetUpWindow) {
    struct Case {
        const char* mode;
        int seconds;
        const char* shown;
    };
    const Case cases[] = {{"low", 5, "schwach, 5 s"}, {"medium", 10, "mittel, 10 s"}, {"high", 1, "stark, 1 s"},
                          {"wide", 999, "weit, 999 s"}, {"", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ui_qt::shakingText(core::Shaking{c.mode, c.seconds}).toStdString(), c.shown);
    }
    core::ReadOut read;
    read.shaking = {"medium", 10};
    read.dateLabel = "2026-12-18 10:11:12 ";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    ui_qt::QtPrinter printer;
    ASSERT_FALSE(printer.exportPdf(read, {ui::Orientation::Landscape, 1.0, false}, pdf.toStdString()).failed());
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(page.contains(QStringLiteral("Schütteln: mittel, 10 s"))) << page.toStdString();
}

// The result text is made from the read, never from the windows: the same
// read shown in windows built in German gives the text it gives in English.
std::string resultTextOf(const ui_qt::OutletWindows& windows) {
    const core::Outlets& o = windows.outlets();
    results::PlateGrid grid;
    grid.build(o);
    core::ReadOut read;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 12; ++c) read.well(r, c).text = (r + c) % 3 ? " 1.234" : "-0.050";
    read.dateLabel = "2026-12-18 10:11:12 ";
    read.filterLabel = "Filter: 450nm";
    read.referenceLabel = "Reference: 620nm";
    grid.show(read, o);
    return results::buildResultText(read, results::kFileSeparator) + "\x1f" +
           results::buildResultText(read, results::kClipboardSeparator);
}

TEST(Languages, TheResultTextIsTheSameInGermanAsInEnglish) {
    std::string english, german;
    {
        ui_qt::OutletWindows windows;
        english = resultTextOf(windows);
    }
    QTranslator translator;
    ASSERT_TRUE(translator.load(germanCatalogue()));
    QCoreApplication::installTranslator(&translator);
    {
        ui_qt::OutletWindows windows;
        german = resultTextOf(windows);
        // The grid shows the numbers as they are, in German too.
        EXPECT_EQ(windows.resultsWindow()->findChild<QLabel*>(QStringLiteral("A1"))->text(), QStringLiteral("-0.050"));
    }
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(german, english);
    EXPECT_NE(english.find("Reference: 620nm"), std::string::npos);
}

}  // namespace
