// The history window over a real archive file of a few thousand reads,
// driven from the keyboard as an operator would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

#include "core/settings_store.h"
#include "ui_qt/windows/archive_server_dialog.h"
#include "archive_qt/archive_sql.h"
#include "ui_qt/history/history_exporter.h"
#include "ui_qt/history/history_model.h"
#include "ui_qt/history/history_window.h"
#include "support/archive_filler.h"
#include "widgets/gui_input.h"

namespace {

// Reads are numbered from 1 and listed newest first, so read i stands at row kReads - i: read 3000
// at row 0, read 97 at row 2903. The expectations also use that the count divides by 3, which
// gives 1000 reads with the filter 405.
constexpr int kReads = 3000;

// The filled archive file is shared by the tests of a suite, while each test opens its own
// connection and window on it. A test that changes the archive therefore has to undo the change,
// or later tests see it.
class HistoryWindowTest : public ::testing::Test {
protected:
    // Runs once per suite, as filling thousands of reads for each test would be slow.
    // HistoryExportTest inherits it and so gets a freshly filled file of its own.
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        ASSERT_TRUE(testing_support::fillArchive(folder->filePath("archive.sqlite"), kReads));
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir removes the folder together with the archive in it. By then
        // the connections of the tests are gone, as they belong to the fixture objects.
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        archive_qt::ArchiveTarget target;
        target.path = folder->filePath("archive.sqlite");
        archive = std::make_unique<archive_qt::SqlArchive>(target, false);
        // open() hands back a fault, so false means that it succeeded; setNote() is read the same
        // way.
        ASSERT_FALSE(archive->open());
        window = std::make_unique<ui_qt::HistoryWindow>(*archive);
        ASSERT_TRUE(gui::showActive(window.get()));
    }
    // Types at the cursor and does not clear the field first. The key events are sent to the
    // window, which passes them to the focused widget, so the focus must be set before. The
    // characters travel as the event's text, hence the unknown key code.
    void type(QWidget* field, const QString& text) {
        field->setFocus();
        for (QChar c : text) gui::key(window.get(), Qt::Key_unknown, Qt::NoModifier, QString(c));
    }
    QString cell(int row, int column) { return window->model()->index(row, column).data().toString(); }

    static QTemporaryDir* folder;
    // Members are destroyed in reverse order, so the window, which is built on this archive, goes
    // before it. Keep the two in this order.
    std::unique_ptr<archive_qt::SqlArchive> archive;
    std::unique_ptr<ui_qt::HistoryWindow> window;
};

QTemporaryDir* HistoryWindowTest::folder = nullptr;

// The label expected for read i, which lies i minutes after the base time: read 3000 is
// 180,000,000 ms, or 50 hours, later. The label is in UTC, whereas the date filter tested below
// works with local days. The product is widened to 64 bits before it is formed.
QString dateOfRead(int i) {
    return QDateTime::fromMSecsSinceEpoch(testing_support::kFillBaseMs + std::int64_t(i) * 60000, Qt::UTC)
        .toString("yyyy-MM-dd HH:mm:ss");
}

}  // namespace

TEST_F(HistoryWindowTest, NewestFirstAndOnlyAFewPagesHeldWhileScrolling) {
    ASSERT_EQ(window->model()->rowCount(), kReads);
    EXPECT_EQ(window->countLabel->text(), "3000 reads");
    EXPECT_EQ(cell(0, ui_qt::HistoryModel::DateColumn), dateOfRead(kReads));
    EXPECT_EQ(cell(0, ui_qt::HistoryModel::FilterColumn), "405");           // 3000 % 3 == 0, even: single
    EXPECT_EQ(cell(1, ui_qt::HistoryModel::FilterColumn), "620 / 690");
    EXPECT_EQ(cell(0, ui_qt::HistoryModel::ShakingColumn), "medium, 5 s");
    EXPECT_EQ(cell(0, ui_qt::HistoryModel::NoteColumn), "Plate 3000");
    EXPECT_EQ(cell(kReads - 97, ui_qt::HistoryModel::FailedColumn), "Failed");   // read 97
    // A read without a failure is announced in words to a screen reader, through a role separate
    // from the displayed text.
    EXPECT_EQ(window->model()->index(1, ui_qt::HistoryModel::FailedColumn).data(Qt::AccessibleTextRole).toString(),
              "Complete");

    // Page Down through the whole history from the keyboard, then to the end.
    window->table->setFocus();
    // Each key() call also processes events, so the table gets to scroll between the presses.
    // Ctrl+End then jumps to the oldest read, whatever row the forty pages reached.
    for (int i = 0; i < 40; ++i) gui::key(window.get(), Qt::Key_PageDown);
    gui::key(window.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(window->table->currentIndex().row(), kReads - 1);
    EXPECT_EQ(cell(kReads - 1, ui_qt::HistoryModel::DateColumn), dateOfRead(1));
    // The model may keep only a bounded number of pages, however many rows were visited; the check
    // for a fault shows that dropping and fetching pages raised no error.
    EXPECT_LE(window->model()->pagesHeld(), ui_qt::HistoryModel::kPagesKept);
    EXPECT_FALSE(window->model()->lastFault());
}

TEST_F(HistoryWindowTest, FiltersByTextFilterAndDateRange) {
    // Counts the matching reads by trying each read number against the rule by which the archive
    // was filled, so the expected figure does not depend on the archive's own query.
    auto expected = [](const std::function<bool(int)>& keep) {
        int n = 0;
        for (int i = 1; i <= kReads; ++i) n += keep(i) ? 1 : 0;
        return n;
    };
    // Typed in capitals although the notes say "Plate", so the search has to ignore case.
    type(window->searchText, "PLATE 12");
    gui::key(window.get(), Qt::Key_Return);
    // Only every tenth read has a note. Those that match are 120 and the ten from 1200 to 1290,
    // which makes 11, the newest being 1290. The fixed figure below guards this rule itself.
    const int plates = expected([](int i) { return i % 10 == 0 && QString("plate %1").arg(i).contains("plate 12"); });
    ASSERT_EQ(plates, 11);
    EXPECT_EQ(window->model()->rowCount(), plates);
    EXPECT_EQ(cell(0, ui_qt::HistoryModel::NoteColumn), "Plate 1290");
    EXPECT_EQ(window->countLabel->text(), "11 reads");

    window->searchText->clear();
    // Emptying the field brings the whole list back without Return.
    EXPECT_EQ(window->model()->rowCount(), kReads);

    // The filter choice lists the archive's filters.
    ASSERT_EQ(window->filterChoice->count(), 4);
    EXPECT_EQ(window->filterChoice->itemText(0), "All filters");
    window->filterChoice->setFocus();
    gui::key(window.get(), Qt::Key_Down);   // 405 nm
    EXPECT_EQ(window->filterChoice->currentText(), "405 nm");
    // The numbers divisible by 3 carry the filter 405, a third of all reads.
    EXPECT_EQ(window->model()->rowCount(), kReads / 3);

    // One day: from and until the same date, in local time.
    const QDate day = QDateTime::fromMSecsSinceEpoch(testing_support::kFillBaseMs + 1500LL * 60000).date();
    // Read 1500 lies in the middle of the 50 hours, so its day has reads in it. With both ends on
    // the same date the range has to include that whole day.
    window->fromDate->setDate(day);
    window->untilDate->setDate(day);
    window->fromEnabled->setFocus();
    // Setting the dates has no effect on the list until the check boxes are ticked, which Space
    // does here and which also enables the date fields.
    gui::key(window.get(), Qt::Key_Space);
    window->untilEnabled->setFocus();
    gui::key(window.get(), Qt::Key_Space);
    ASSERT_TRUE(window->fromDate->isEnabled());
    // The filter chosen above is still in force, so a read counts only if it has 405 and also
    // falls on the day.
    const int onDay = expected([&](int i) {
        return i % 3 == 0 &&
               QDateTime::fromMSecsSinceEpoch(testing_support::kFillBaseMs + std::int64_t(i) * 60000).date() == day;
    });
    // Without this, an empty list would match an empty expectation.
    EXPECT_GT(onDay, 0);
    EXPECT_EQ(window->model()->rowCount(), onDay);
}

TEST_F(HistoryWindowTest, OpensTheSelectedReadAndKeepsItsNote) {
    QString opened;
    QObject::connect(window.get(), &ui_qt::HistoryWindow::openRead, [&](const QString& id) { opened = id; });
    window->table->setFocus();
    // The first row is current when the window comes up, so three presses lead to row 3.
    for (int i = 0; i < 3; ++i) gui::key(window.get(), Qt::Key_Down);
    ASSERT_EQ(window->table->currentIndex().row(), 3);
    // The id is taken before anything changes, as the row number alone would not identify the read
    // once the list is searched.
    const QString id = QString::fromStdString(window->model()->idAt(3));
    gui::key(window.get(), Qt::Key_Return);
    EXPECT_EQ(opened, id);
    // Cleared so that the id left by Return cannot make the Ctrl+O check pass.
    opened.clear();
    gui::key(window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opened, id);

    // Tab from the list reaches the note; Return keeps it.
    gui::key(window.get(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->noteEdit);
    // type() inserts at the cursor; with everything selected, the new text replaces the old note
    // instead of joining it.
    window->noteEdit->selectAll();
    type(window->noteEdit, "ELISA run 4");
    gui::key(window.get(), Qt::Key_Return);
    EXPECT_EQ(cell(3, ui_qt::HistoryModel::NoteColumn), "ELISA run 4");
    // The note must have reached the archive, not just the row shown by the model.
    EXPECT_EQ(archive->loadStored(id.toStdString()).value.note, "ELISA run 4");
    // Opened again, the read carries its note to the results window and the exports.
    EXPECT_EQ(archive->load(id.toStdString()).value.note, "ELISA run 4");

    // Found again by its note after the archive is read afresh.
    window->refresh();
    // Reading the archive afresh must leave the operator on the same row.
    EXPECT_EQ(window->table->currentIndex().row(), 3);
    type(window->searchText, "elisa run 4");
    gui::key(window.get(), Qt::Key_Return);
    ASSERT_EQ(window->model()->rowCount(), 1);
    EXPECT_EQ(QString::fromStdString(window->model()->idAt(0)), id);
    // Put back for the other tests.
    ASSERT_FALSE(archive->setNote(id.toStdString(), "", std::chrono::system_clock::now()));
}

// Shift and the arrows choose several reads; Export hands them on in list order.
TEST_F(HistoryWindowTest, ExportsTheChosenReads) {
    QStringList exported;
    QObject::connect(window.get(), &ui_qt::HistoryWindow::exportReads, [&](const QStringList& ids) { exported = ids; });
    window->table->setFocus();
    // From row 0, Down moves to row 1, and the two presses with Shift extend the selection to rows
    // 2 and 3.
    gui::key(window.get(), Qt::Key_Down);
    gui::key(window.get(), Qt::Key_Down, Qt::ShiftModifier);
    gui::key(window.get(), Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(window->exportButton->isEnabled());
    window->exportButton->click();
    const QStringList expected{QString::fromStdString(window->model()->idAt(1)),
                               QString::fromStdString(window->model()->idAt(2)),
                               QString::fromStdString(window->model()->idAt(3))};
    EXPECT_EQ(exported, expected);
}

// Layout… hands on the selected read, for its layout to be applied or changed.
TEST_F(HistoryWindowTest, LayoutAsksForTheSelectedRead) {
    QStringList asked;
    QObject::connect(window.get(), &ui_qt::HistoryWindow::changeLayout, [&](const QString& id) { asked << id; });
    // The window starts with a current row, so both the selection and the current index are
    // cleared to reach the state in which no read is chosen.
    window->table->clearSelection();
    window->table->setCurrentIndex({});
    EXPECT_FALSE(window->layoutButton->isEnabled());
    window->table->setFocus();
    gui::key(window.get(), Qt::Key_Down);
    gui::key(window.get(), Qt::Key_Down);
    ASSERT_TRUE(window->layoutButton->isEnabled());
    gui::click(window->layoutButton);
    // The expected id comes from the row that is current now, so the test does not depend on where
    // the first Down lands when no row was current.
    EXPECT_EQ(asked, QStringList{QString::fromStdString(window->model()->idAt(window->table->currentIndex().row()))});
}

TEST_F(HistoryWindowTest, EveryControlIsNamedAndThePendingCountIsShown) {
    // The order of this list is also the Tab order checked further down; a new control has to be
    // inserted at its place in both.
    const QList<QWidget*> controls = {window->fromEnabled, window->fromDate,     window->untilEnabled,
                                      window->untilDate,   window->filterChoice, window->searchText,
                                      window->table,       window->noteEdit,     window->saveNoteButton,
                                      window->openButton,  window->exportButton, window->layoutButton,
                                      window->closeButton};
    QSet<QString> names;
    for (QWidget* w : controls) {
        EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        names.insert(w->objectName());
    }
    // A set drops duplicates, so equal sizes prove that no object name is used twice.
    EXPECT_EQ(names.size(), controls.size());
    // Every control is reached with Tab, in order (the dates once enabled).
    window->fromDate->setDate(QDate(2000, 1, 1));
    window->untilDate->setDate(QDate(2100, 1, 1));
    window->fromEnabled->setChecked(true);
    window->untilEnabled->setChecked(true);
    ASSERT_EQ(window->model()->rowCount(), kReads);
    window->fromEnabled->setFocus();
    // The focus may sit on a widget inside a control, so this climbs from it to the direct child
    // of the history window. It gives null when nothing has the focus.
    auto focused = [] {
        QWidget* focus = QApplication::focusWidget();
        while (focus && !qobject_cast<ui_qt::HistoryWindow*>(focus->parentWidget())) focus = focus->parentWidget();
        return focus;
    };
    for (qsizetype i = 1; i < controls.size(); ++i) {
        // Within a date, Tab first steps through year, month and day.
        for (int step = 0; step < 4 && focused() == controls[i - 1]; ++step) gui::key(window.get(), Qt::Key_Tab);
        EXPECT_EQ(focused(), controls[i]) << "after " << controls[i - 1]->objectName().toStdString();
    }
    EXPECT_FALSE(window->pendingLabel->isVisible());
    window->setPendingCount(3);
    EXPECT_TRUE(window->pendingLabel->isVisible());
    EXPECT_EQ(window->pendingLabel->text(), "3 reads wait to be sent to the server.");
    // The accessible name follows the text, so a screen reader is told the count as well.
    EXPECT_EQ(window->pendingLabel->accessibleName(), window->pendingLabel->text());
    window->setPendingCount(0);
    EXPECT_FALSE(window->pendingLabel->isVisible());
}

TEST_F(HistoryWindowTest, SendEarlierReadsIsOfferedWithAServerAndWorksFromTheKeyboard) {
    EXPECT_FALSE(window->sendEarlierButton->isVisible());
    window->setServerChosen(true);
    ASSERT_TRUE(window->sendEarlierButton->isVisible());
    EXPECT_EQ(window->sendEarlierButton->objectName(), "historySendEarlier");
    EXPECT_EQ(window->sendEarlierButton->accessibleName(), "Send earlier reads");
    int asked = 0;
    QObject::connect(window.get(), &ui_qt::HistoryWindow::sendEarlierReads, [&] { ++asked; });
    // Reached with Tab after Export (and Layout…, when a read is chosen), pressed with Space.
    window->exportButton->setEnabled(true);
    window->exportButton->setFocus();
    gui::key(window.get(), Qt::Key_Tab);
    // The Layout button lies between the two in Tab order but is skipped while disabled, so one or
    // two presses are needed.
    if (QApplication::focusWidget() == window->layoutButton) gui::key(window.get(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->sendEarlierButton) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    gui::key(window.get(), Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(asked, 1);
    window->setServerChosen(false);
    EXPECT_FALSE(window->sendEarlierButton->isVisible());
}

TEST(ArchiveServerDialogTest, KeepsFourSettingsAndNoPassword) {
    core::MemorySettingsStore settings;
    ui_qt::ArchiveServerDialog dialog(settings);
    // The signal carries an optional address, and an empty one is a valid message. A separate flag
    // is therefore needed to tell "no server" from "no signal".
    std::optional<storage::ServerAddress> chosen;
    bool told = false;
    QObject::connect(&dialog, &ui_qt::ArchiveServerDialog::serverChosen, [&](const auto& a) {
        chosen = a;
        told = true;
    });
    dialog.host->setText("db.lab.example");
    dialog.port->setValue(5433);
    dialog.database->setText("plates");
    // No user: refused with the reason, nothing kept.
    dialog.accept();
    // The dialog is never shown, so isVisible() would be false for all its children; isVisibleTo()
    // tells whether the label would appear along with the dialog.
    EXPECT_TRUE(dialog.problem->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.problem->text(), "The server's user is missing.");
    // The host was filled in, yet a refused dialog must not store even the valid part.
    EXPECT_FALSE(settings.stringForKey(storage::kServerHostKey));
    EXPECT_FALSE(told);

    dialog.user->setText("reader");
    dialog.accept();
    ASSERT_TRUE(told);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(chosen, (storage::ServerAddress{"db.lab.example", 5433, "plates", "reader"}));
    EXPECT_EQ(storage::loadServerAddress(settings), chosen);
    for (const char* key : {"archive server password", "password"}) EXPECT_FALSE(settings.stringForKey(key));

    // Opened again it shows what was kept; an empty host means local only.
    ui_qt::ArchiveServerDialog again(settings);
    EXPECT_EQ(again.host->text(), "db.lab.example");
    EXPECT_EQ(again.port->value(), 5433);
    again.host->clear();
    // Accepting with an empty host is not refused for missing details: it removes the address, and
    // loading then gives none.
    again.accept();
    EXPECT_FALSE(storage::loadServerAddress(settings));
}

// Has an archive of its own because it stores a read, which would upset the row counts of the
// suite that shares one. The locals are destroyed in reverse, so the window goes first and the
// folder last.
TEST(HistoryWindowNewReads, ANewReadComesInAtTheTopAndTheSelectionStays) {
    QTemporaryDir folder;
    ASSERT_TRUE(testing_support::fillArchive(folder.filePath("archive.sqlite"), 500));
    archive_qt::ArchiveTarget target;
    target.path = folder.filePath("archive.sqlite");
    archive_qt::SqlArchive archive(target, false);
    ASSERT_FALSE(archive.open());
    ui_qt::HistoryWindow window(archive);
    EXPECT_EQ(window.model()->rowCount(), 0);   // read when first shown
    ASSERT_TRUE(gui::showActive(&window));
    ASSERT_EQ(window.model()->rowCount(), 500);
    window.table->setFocus();
    gui::key(&window, Qt::Key_Down);
    gui::key(&window, Qt::Key_Down);
    // Remembered by id, because the new read on top pushes this one from row 2 to row 3.
    const std::string selected = window.model()->idAt(2);

    core::ReadOut read;
    read.measurementFilter = "492";
    read.arrived = std::chrono::system_clock::now();
    read.dateLabel = "2026-12-18 10:00:00 ";
    const storage::Result<std::string> stored = archive.store(read, {});
    ASSERT_TRUE(stored.ok());
    // Two notices arrive before the event loop runs again, yet the list must grow by one row, to
    // 501.
    window.readArchived();
    window.readArchived();
    // Not within the step that archived it: the read is shown and the
    // dialogue goes on first.
    EXPECT_EQ(window.model()->rowCount(), 500);
    ASSERT_TRUE(gui::waitFor([&] { return window.model()->rowCount() == 501; }));
    EXPECT_EQ(window.model()->idAt(0), stored.value);
    EXPECT_EQ(window.model()->idAt(window.table->currentIndex().row()), selected);
    // findData() gives -1 for a filter that is not offered, so the choice has to include the new
    // read's filter too.
    EXPECT_NE(window.filterChoice->findData("492"), -1);
}

namespace {

// The history's export on its own thread, wired as the program wires it,
// over the suite's archive of 3000 reads.
class HistoryExportTest : public HistoryWindowTest {
protected:
    void SetUp() override {
        HistoryWindowTest::SetUp();
        archive_qt::ArchiveTarget target;
        target.path = folder->filePath("archive.sqlite");
        // The exporter is given the target, not the window's open archive, so it does not work
        // through the connection that the window is using.
        exporter = std::make_unique<ui_qt::HistoryExporter>(target);
        QObject::connect(exporter.get(), &ui_qt::HistoryExporter::progressed, window.get(),
                         &ui_qt::HistoryWindow::setExportProgress);
        QObject::connect(window.get(), &ui_qt::HistoryWindow::cancelExport, exporter.get(),
                         &ui_qt::HistoryExporter::cancel);
        ASSERT_TRUE(out.isValid());
    }
    // Asks the archive directly, without a filter, so the ids come newest first and do not depend
    // on what the window shows.
    std::vector<std::string> newest(int n) {
        const auto page = archive->history({}, std::nullopt, 0, n);
        std::vector<std::string> ids;
        for (const auto& row : page.value.rows) ids.push_back(row.id);
        return ids;
    }
    // Starts as the program does: the window shows the bar and Cancel.
    void start(const std::vector<std::string>& ids, exports::ExportFormat format, const QString& path) {
        // If the exporter turns the job down, the assertion leaves here and the window never shows
        // a progress bar that nothing would end. The callback records the outcome and puts the
        // window back in one go, so a test that has waited for the outcome can check the window
        // right away.
        ASSERT_TRUE(exporter->start(ids, format, path.toStdString(), [this](const auto& o) {
            outcome = o;
            window->exportEnded();
        }));
        window->exportStarted(int(ids.size()));
    }
    // Hidden files are listed too, so that a temporary file left under a dot name would be
    // noticed.
    QStringList filesInOut() const { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir out;
    // Declared after the output folder and in the derived class, so it is destroyed before the
    // folder, the window and the archive.
    std::unique_ptr<ui_qt::HistoryExporter> exporter;
    std::optional<ui_qt::HistoryExporter::Outcome> outcome;
};

}  // namespace

// The rows of the chosen reads in the file, the window usable meanwhile and
// as before afterwards; a second export waits for the first.
TEST_F(HistoryExportTest, WritesTheChosenReadsOnItsOwnThread) {
    const auto ids = newest(40);
    ASSERT_EQ(ids.size(), 40u);
    const QString path = out.filePath("reads.csv");
    start(ids, exports::ExportFormat::LongCsv, path);
    EXPECT_TRUE(window->exportProgress->isVisible());
    EXPECT_TRUE(window->cancelExportButton->isVisible());
    EXPECT_FALSE(window->exportButton->isEnabled());
    // Refused while the first export runs; its empty callback is never needed.
    EXPECT_FALSE(exporter->start(ids, exports::ExportFormat::LongCsv, path.toStdString(), {}));
    EXPECT_EQ(window->exportProgress->maximum(), 40);
    ASSERT_TRUE(gui::waitFor([&] { return outcome.has_value(); }));

    EXPECT_FALSE(outcome->cancelled);
    EXPECT_TRUE(outcome->result.ok()) << outcome->result.error;
    EXPECT_EQ(outcome->result.reads, 40);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    // That is 3842 pieces: split() leaves an empty one after the final newline, and a last line
    // without its end would give 3841.
    EXPECT_EQ(lines.size(), 1 + 40 * 96 + 1);   // header, the rows, the last line's end
    // The file follows the order of the ids passed in, starting with the newest read.
    EXPECT_TRUE(lines[1].startsWith(QByteArray::fromStdString(ids[0]))) << lines[1].constData();
    EXPECT_EQ(filesInOut(), QStringList{"reads.csv"});
    EXPECT_FALSE(window->exportProgress->isVisible());
    EXPECT_FALSE(window->cancelExportButton->isVisible());
    window->table->setFocus();
    // The Export button depends on the selection again once the export has ended, so a read is
    // chosen before it is checked.
    gui::key(window.get(), Qt::Key_Down);
    EXPECT_TRUE(window->exportButton->isEnabled());
    EXPECT_FALSE(exporter->busy());
}

// Cancel, clicked as soon as the export tells its first progress: no file
// in its place and an old one as it was, no temporary file left.
TEST_F(HistoryExportTest, CancelLeavesTheOldFileAndNoOther) {
    const QString path = out.filePath("reads.xlsx");
    {
        // The inner scope closes the file, so its text is on disk before the export begins.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the file before");
    }
    bool clicked = false;
    QObject::connect(exporter.get(), &ui_qt::HistoryExporter::progressed, window.get(), [&] {
        // gui::click() processes events, so another progress signal can enter this function while
        // the click is still under way. The flag is set before the click to make sure that Cancel
        // is pressed only once.
        if (clicked) return;
        clicked = true;
        ASSERT_TRUE(window->cancelExportButton->isVisible());
        gui::click(window->cancelExportButton);
    });
    // All 3000 reads are exported, so that plenty of work remains when Cancel is pressed at the
    // first progress.
    start(newest(kReads), exports::ExportFormat::Xlsx, path);
    ASSERT_TRUE(gui::waitFor([&] { return outcome.has_value(); }));
    EXPECT_TRUE(clicked);
    // A cancelled export still reports an outcome, which is what ends the wait and takes the
    // Cancel button away.
    EXPECT_TRUE(outcome->cancelled);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the file before");
    EXPECT_EQ(filesInOut(), QStringList{"reads.xlsx"});
    EXPECT_FALSE(window->cancelExportButton->isVisible());
}
