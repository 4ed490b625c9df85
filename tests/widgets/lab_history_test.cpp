// The lab's history: two PCs with archives of their own (two data folders)
// send their reads to the real PostgreSQL server the test starts; the
// History window of each lists both PCs' reads from the server, filters
// them by PC, user and reader there, marks what still waits here, and
// falls back to this PC's reads when the server cannot be reached.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

#include "archive_qt/archive_service.h"
#include "archive_qt/archive_sql.h"
#include "ui_qt/history/history_exporter.h"
#include "ui_qt/history/history_model.h"
#include "ui_qt/history/history_window.h"
#include "ui_qt/history/server_history.h"
#include "storage/server_database.h"
#include "support/sample_read_out.h"
#include "widgets/gui_input.h"

using ui_qt::HistoryModel;

namespace {

// A PC of the lab: its own data folder and archive, sending to the server.
struct Pc {
    QTemporaryDir folder;
    std::unique_ptr<archive_qt::ArchiveService> archive;
    storage::Provenance who;

    Pc(const storage::ServerAddress& server, storage::Provenance provenance) : who(std::move(provenance)) {
        archive_qt::ArchiveConfig config;
        config.path = folder.filePath("PlateReader/archive.sqlite");
        config.server = server;
        archive = std::make_unique<archive_qt::ArchiveService>(config);
    }
    std::string store(int seed, const std::string& reader, const std::string& adapter) {
        core::ReadOut read = testing_support::sampleReadOut(
            seed, true, std::chrono::system_clock::time_point(std::chrono::seconds(1766000000 + seed * 60)));
        read.readerName = reader;
        read.stableName = adapter;
        return archive->store(read, who).value;
    }
    bool allSent() { return archive->pendingCount().value == 0; }
};

class LabHistory : public storage_test::ServerDatabase {
protected:
    void SetUp() override { makeDatabase("lab_"); }
    void TearDown() override {
        if (server) server->start();
    }
    storage::ServerAddress address() const { return server->address(database); }

    // Two PCs that made five reads between them, all on the server.
    void twoPcsSent() {
        a = std::make_unique<Pc>(address(), storage::Provenance{"0.1", "ann", "pc-a"});
        b = std::make_unique<Pc>(address(), storage::Provenance{"0.1", "bea", "pc-b"});
        ASSERT_FALSE(a->archive->open());
        ASSERT_FALSE(b->archive->open());
        for (int i = 1; i <= 3; ++i) ASSERT_FALSE(a->store(i, "Reader 1", "usb-FTDI-A1").empty());
        for (int i = 4; i <= 5; ++i) ASSERT_FALSE(b->store(i, "Reader 2", "usb-FTDI-B2").empty());
        ASSERT_TRUE(gui::waitFor([&] { return a->allSent() && b->allSent(); }));
    }

    // The History window of `archive` over the server, shown and filled.
    std::unique_ptr<ui_qt::HistoryWindow> historyOf(storage::Archive& archive, const archive_qt::ArchiveTarget& local,
                                                    const storage::ServerAddress& at) {
        serverHistory = std::make_unique<ui_qt::ServerHistory>(local, at);
        auto window = std::make_unique<ui_qt::HistoryWindow>(archive);
        window->setServerHistory(serverHistory.get());
        EXPECT_TRUE(gui::showActive(window.get()));
        EXPECT_TRUE(settled(*window));
        return window;
    }
    // Waits for the server's answer and the rows it lists.
    static bool settled(ui_qt::HistoryWindow& window) {
        return gui::waitFor([&] {
            HistoryModel* m = window.model();
            if (m->loading()) return false;
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->idAt(r).empty()) return false;
            return true;
        });
    }
    // The server's choices come after its rows.
    static bool choicesCame(ui_qt::HistoryWindow& window) {
        return gui::waitFor([&] { return window.pcChoice->count() > 1; });
    }
    static QStringList column(ui_qt::HistoryWindow& window, int column) {
        QStringList values;
        for (int r = 0; r < window.model()->rowCount(); ++r)
            values << window.model()->index(r, column).data().toString();
        return values;
    }
    // Chooses `text` in the combo box with the arrow keys, as an operator would.
    static void choose(ui_qt::HistoryWindow& window, QComboBox* box, const QString& text) {
        box->setFocus();
        gui::key(&window, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != text; ++i) gui::key(&window, Qt::Key_Down);
        ASSERT_EQ(box->currentText(), text);
    }

    std::unique_ptr<Pc> a;
    std::unique_ptr<Pc> b;
    std::unique_ptr<ui_qt::ServerHistory> serverHistory;
};


}  // namespace

TEST_F(LabHistory, EachPcListsBothPcsReadsFromTheServer) {
    twoPcsSent();
    for (Pc* pc : {a.get(), b.get()}) {
        SCOPED_TRACE(pc->who.host);
        auto window = historyOf(*pc->archive, pc->archive->localFile(), address());
        ASSERT_TRUE(window->model()->showsServer());
        EXPECT_EQ(window->model()->rowCount(), 5);
        EXPECT_EQ(window->countLabel->text(), "5 reads");
        EXPECT_EQ(column(*window, HistoryModel::PcColumn), QStringList({"pc-b", "pc-b", "pc-a", "pc-a", "pc-a"}));
        EXPECT_EQ(column(*window, HistoryModel::UserColumn), QStringList({"bea", "bea", "ann", "ann", "ann"}));
        EXPECT_EQ(column(*window, HistoryModel::ReaderColumn).first(), "Reader 2");
        EXPECT_EQ(column(*window, HistoryModel::AdapterColumn).last(), "usb-FTDI-A1");
        EXPECT_FALSE(window->table->isColumnHidden(HistoryModel::PcColumn));
        EXPECT_TRUE(window->pcChoice->isVisible());
        EXPECT_FALSE(window->serverState->isVisible());
        ASSERT_TRUE(choicesCame(*window));
        ASSERT_EQ(window->pcChoice->count(), 3);   // All, pc-a, pc-b
        EXPECT_EQ(window->pcChoice->itemText(1), "pc-a");
        EXPECT_EQ(window->model()->index(0, HistoryModel::ServerColumn).data(Qt::AccessibleTextRole).toString(),
                  "On the server");
    }
}

// Each filter is a condition the server applies: the rows are its answer.
TEST_F(LabHistory, FiltersByPcUserAndReaderOnTheServer) {
    twoPcsSent();
    auto window = historyOf(*a->archive, a->archive->localFile(), address());
    ASSERT_TRUE(choicesCame(*window));
    struct Case {
        QComboBox* box;
        QString choice;
        int rows;
        int column;
        QString every;
    };
    const Case cases[] = {
        {window->pcChoice, "pc-b", 2, HistoryModel::PcColumn, "pc-b"},
        {window->userChoice, "ann", 3, HistoryModel::UserColumn, "ann"},
        {window->readerChoice, "Reader 2", 2, HistoryModel::ReaderColumn, "Reader 2"},
        {window->adapterChoice, "usb-FTDI-A1", 3, HistoryModel::AdapterColumn, "usb-FTDI-A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        choose(*window, c.box, c.choice);
        ASSERT_TRUE(settled(*window));
        EXPECT_EQ(window->model()->rowCount(), c.rows);
        EXPECT_EQ(column(*window, c.column), QStringList(QList<QString>(c.rows, c.every)));
        choose(*window, c.box, "All");
        ASSERT_TRUE(settled(*window));
        EXPECT_EQ(window->model()->rowCount(), 5);
    }
    // Two at once, and text the server looks for literally (a quote, a %).
    choose(*window, window->pcChoice, "pc-a");
    choose(*window, window->readerChoice, "Reader 2");
    ASSERT_TRUE(settled(*window));
    EXPECT_EQ(window->model()->rowCount(), 0);
    choose(*window, window->readerChoice, "All");
    window->searchText->setFocus();
    window->searchText->setText("x' OR '1'='1 %");
    gui::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(settled(*window));
    EXPECT_EQ(window->model()->rowCount(), 0);
    EXPECT_TRUE(window->model()->showsServer());
}

// A read this PC made that has not reached the server yet is listed above
// the server's rows, marked; one on the server with a note change waiting
// here is marked in its row.
TEST_F(LabHistory, ReadsStillInThisPcsOutboxAreMarked) {
    twoPcsSent();
    // Pc A's file with a read and a note queued while its sender does not run.
    const archive_qt::ArchiveTarget local = a->archive->localFile();
    a->archive.reset();
    archive_qt::SqlArchive offline(local, true);
    offline.setServerKey(storage::serverKey(address()));
    ASSERT_FALSE(offline.open());
    core::ReadOut late = testing_support::sampleReadOut(9, false,
                                                        std::chrono::system_clock::time_point(std::chrono::seconds(1766000000)));
    const std::string waitingId = offline.store(late, a->who).value;
    const std::string sentId = offline.history({}, std::nullopt, 1, 1).value.rows.at(0).id;   // pc-a's newest before
    ASSERT_FALSE(offline.setNote(sentId, "Plate 3, redone", std::chrono::system_clock::now()));

    auto window = historyOf(offline, local, address());
    ASSERT_EQ(window->model()->rowCount(), 6);
    EXPECT_EQ(window->model()->idAt(0), waitingId);
    EXPECT_EQ(window->model()->index(0, HistoryModel::ServerColumn).data().toString(), "Waiting here");
    EXPECT_EQ(window->model()->index(0, HistoryModel::PcColumn).data().toString(), "pc-a");
    int marked = 0;
    for (int r = 1; r < 6; ++r) {
        const bool waiting = window->model()->waitingAt(r);
        marked += waiting;
        EXPECT_EQ(waiting, window->model()->idAt(r) == sentId) << r;
    }
    EXPECT_EQ(marked, 1);
}

TEST_F(LabHistory, AnUnreachableServerIsToldAndThisPcsReadsAreShown) {
    twoPcsSent();
    server->stop();
    auto window = historyOf(*a->archive, a->archive->localFile(), address());
    EXPECT_FALSE(window->model()->showsServer());
    EXPECT_EQ(window->model()->rowCount(), 3);
    EXPECT_TRUE(window->serverState->isVisible());
    EXPECT_TRUE(window->serverState->text().startsWith("The archive server cannot be reached"))
        << window->serverState->text().toStdString();
    // Back again: the next look lists the lab's reads.
    ASSERT_TRUE(server->start());
    window->refresh();
    ASSERT_TRUE(gui::waitFor([&] { return window->model()->showsServer(); }));
    ASSERT_TRUE(settled(*window));
    EXPECT_EQ(window->model()->rowCount(), 5);
    EXPECT_FALSE(window->serverState->isVisible());
}

// Another PC's read is opened and exported from the server.
TEST_F(LabHistory, AnotherPcsReadOpensAndExportsFromTheServer) {
    twoPcsSent();
    auto window = historyOf(*a->archive, a->archive->localFile(), address());
    const std::string otherId = window->model()->idAt(0);   // pc-b's newest
    ASSERT_EQ(a->archive->load(otherId).fault.kind, storage::FaultKind::NotFound);

    std::optional<storage::Result<core::ReadOut>> opened;
    serverHistory->load(otherId, [&](const storage::Result<core::ReadOut>& r) { opened = r; });
    ASSERT_TRUE(gui::waitFor([&] { return opened.has_value(); }));
    ASSERT_TRUE(opened->ok()) << opened->fault.detail;
    EXPECT_EQ(opened->value.id, otherId);
    EXPECT_EQ(opened->value.readerName, "Reader 2");

    QTemporaryDir out;
    ui_qt::HistoryExporter exporter(a->archive->localFile());
    exporter.setServer(serverHistory->serverTarget());
    std::optional<ui_qt::HistoryExporter::Outcome> done;
    const std::string mine = window->model()->idAt(4);
    const std::string path = out.filePath("reads.csv").toStdString();
    ASSERT_TRUE(exporter.start({otherId, mine}, exports::ExportFormat::LongCsv, path,
                               [&](const ui_qt::HistoryExporter::Outcome& o) { done = o; }));
    ASSERT_TRUE(gui::waitFor([&] { return done.has_value(); }));
    ASSERT_FALSE(done->archiveFault);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // A header and 96 wells of each read.
    EXPECT_EQ(text.count('\n'), 1 + 2 * 96) << text.left(400).toStdString();
}

// Another PC's series: one row on the server, opened to its reads there,
// and loaded whole for its series window.
TEST_F(LabHistory, AnotherPcsSeriesIsOneRowAndLoadsFromTheServer) {
    twoPcsSent();
    for (int cycle = 1; cycle <= 2; ++cycle) {
        core::ReadOut read = testing_support::sampleReadOut(
            20 + cycle, false, std::chrono::system_clock::time_point(std::chrono::seconds(1766100000 + cycle * 60)));
        read.seriesId = "series-b";
        read.cycle = cycle;
        ASSERT_TRUE(b->archive->store(read, b->who).ok());
    }
    ASSERT_TRUE(gui::waitFor([&] { return b->allSent(); }));
    auto window = historyOf(*a->archive, a->archive->localFile(), address());
    HistoryModel* model = window->model();
    ASSERT_EQ(model->rowCount(), 6);
    ASSERT_TRUE(model->isSeriesRow(0));
    model->setExpanded(0, true);
    ASSERT_TRUE(gui::waitFor([&] { return model->rowCount() == 8; }));
    EXPECT_EQ(model->seriesRowOf(1), 0);
    EXPECT_EQ(model->index(1, HistoryModel::PcColumn).data().toString(), "pc-b");

    std::optional<storage::Result<series::Series>> loaded;
    serverHistory->loadSeries("series-b", [&](const storage::Result<series::Series>& s) { loaded = s; });
    ASSERT_TRUE(gui::waitFor([&] { return loaded.has_value(); }));
    ASSERT_TRUE(loaded->ok()) << loaded->fault.detail;
    ASSERT_EQ(loaded->value.size(), 2u);
    EXPECT_EQ(loaded->value.reads()[0].cycle, 1);
}
