// The windows in German: every label translated, the core's English texts
// translated where they are shown, while what the core reads back, the
// result text and the grid's numbers stay exactly as in English.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QTemporaryDir>
#include <QTranslator>

#include "actions/calibration.h"
#include "actions/run_start.h"
#include "actions/series_schedule.h"
#include "exports/export_actions.h"
#include "exports/export_formats.h"
#include "protocol/commands.h"
#include "protocol/deadlines.h"
#include "protocol/dispatcher.h"
#include "protocol/operator_alerts.h"
#include "qtcore/core_texts.h"
#include "qtcore/qt_settings_store.h"
#include "series/series_export.h"
#include "storage/archive_fault.h"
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

// Every text the core puts on the screen, as the core has it.
std::vector<std::string> coreScreenTexts() {
    std::vector<ui::Alert> alerts{protocol::kNoFilter, protocol::kIncompleteReadout, actions::kShakingTimeError,
                                  actions::kRepeatError, actions::kExchangeFilter};
    for (const char* fault : {"er42\r", "er75\r", "er94\r", "MNer03\r"}) alerts.push_back(*protocol::faultAlert(fault));
    using Step = protocol::WaitingStep;
    for (const Step step : {Step::Shaking, Step::PlateInit, Step::Measuring, Step::ReadOut})
        alerts.push_back(protocol::readerStoppedAnswering(step));
    using Kind = storage::FaultKind;
    for (const Kind kind : {Kind::NotWritable, Kind::DiskFull, Kind::Locked, Kind::NewerSchema, Kind::Damaged,
                            Kind::LoginRefused, Kind::Unreachable, Kind::NotFound, Kind::Refused, Kind::ForeignTables,
                            Kind::Other})
        for (const auto place : {storage::FaultPlace::LocalArchive, storage::FaultPlace::Server})
            alerts.push_back(storage::alertFor({kind, ""}, place));
    std::vector<std::string> texts{protocol::kNoReaderMessage, protocol::kNoReaderInformative,
                                   protocol::kContinueWithoutReader, protocol::kNoReaderConnected,
                                   protocol::kReaderFoundInformative, protocol::kUseReader, protocol::kNotNow,
                                   exports::kCouldNotSave, exports::kCouldNotExport, exports::kPdfNameFilter,
                                   qtcore::kSettingsNotStoredMessage, qtcore::kSettingsNotStoredMeaning,
                                   storage::kServerNotUsedMessage};
    for (const ui::Alert& alert : alerts) {
        texts.push_back(alert.message);
        texts.push_back(alert.informative);
        texts.insert(texts.end(), alert.buttons.begin(), alert.buttons.end());
    }
    for (const auto* formats : {&exports::readFormats(), &exports::historyFormats()})
        for (const std::string& filter : exports::nameFilters(*formats)) texts.push_back(filter);
    for (const auto form : {series::ExportForm::LongCsv, series::ExportForm::Xlsx})
        texts.push_back(series::nameFilter(form));
    return texts;
}

// The sources of the core's context that the German catalogue translates,
// as the translators keep them (the built catalogue leaves out the texts
// that read the same in German).
QSet<QString> germanCoreEntries() {
    QFile file(QStringLiteral(PLATEREADER_SOURCE_DIR "/translations/platereader_de.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QSet<QString> entries;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"name") context = xml.readElementText();
        else if (xml.name() == u"source") source = xml.readElementText();
        else if (xml.name() == u"translation" && context == QLatin1String(qtcore::kCoreTextContext)) {
            const bool finished = xml.attributes().value(QStringLiteral("type")).isEmpty();
            if (!xml.readElementText().isEmpty() && finished) entries.insert(source);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// Each line of each has a German entry; a reader's own reply (the title of
// an unknown fault) is data and shown as it came.
TEST(Languages, EveryTextTheCoreShowsHasAGermanEntry) {
    const QSet<QString> german = germanCoreEntries();
    ASSERT_GT(german.size(), 50);
    for (const std::string& text : coreScreenTexts()) {
        for (const QString& line : QString::fromStdString(text).split(QRegularExpression(QStringLiteral("[\\r\\n]")))) {
            if (line.isEmpty() || line.contains(QStringLiteral("MNer03"))) continue;
            EXPECT_TRUE(german.contains(line)) << line.toStdString();
        }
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
