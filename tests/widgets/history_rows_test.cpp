// The rows of the history: a series is one row with the series' note, opened to its
// reads from the keyboard, and reopened as a whole in a new program (a
// fresh connection to the same archive file); to a screen reader only the
// current cell of the focused list is focused.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "archive_qt/archive_sql.h"
#include "ui_qt/history/history_model.h"
#include "ui_qt/history/history_window.h"
#include "ui_qt/history/series_loader.h"
#include "support/sample_read_out.h"
#include "widgets/gui_input.h"

using ui_qt::HistoryModel;

namespace {

core::ReadOut readAt(int seed, int minute, const std::string& series = "", int cycle = 0) {
    core::ReadOut read = testing_support::sampleReadOut(
        seed, false, std::chrono::system_clock::time_point(std::chrono::seconds(1766000000 + minute * 60)));
    read.seriesId = series;
    read.cycle = cycle;
    return read;
}

class HistorySeries : public ::testing::Test {
protected:
    void SetUp() override {
        target.path = folder.filePath("archive.sqlite");
        // The first program: a single read, a series of three, another single read.
        archive_qt::SqlArchive first(target, false);
        ASSERT_FALSE(first.open());
        ASSERT_TRUE(first.store(readAt(1, 1), {}).ok());
        for (int cycle = 1; cycle <= 3; ++cycle)
            seriesIds.push_back(first.store(readAt(10 + cycle, 1 + cycle, "series-7", cycle), {}).value);
        ASSERT_TRUE(first.store(readAt(2, 10), {}).ok());
        ASSERT_FALSE(first.setNote(seriesIds[0], "Growth, plate 4", std::chrono::system_clock::now()));
        // The next program.
        archive = std::make_unique<archive_qt::SqlArchive>(target, false);
        ASSERT_FALSE(archive->open());
        window = std::make_unique<ui_qt::HistoryWindow>(*archive);
        ASSERT_TRUE(gui::showActive(window.get()));
    }
    QString cell(int row, int column, int role = Qt::DisplayRole) {
        return window->model()->index(row, column).data(role).toString();
    }

    QTemporaryDir folder;
    archive_qt::ArchiveTarget target;
    std::vector<std::string> seriesIds;   // cycle 1, 2, 3
    std::unique_ptr<archive_qt::SqlArchive> archive;
    std::unique_ptr<ui_qt::HistoryWindow> window;
};

}  // namespace

TEST_F(HistorySeries, ASeriesIsOneRowThatOpensToItsReads) {
    HistoryModel* model = window->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(window->countLabel->text(), "3 reads");
    ASSERT_TRUE(model->isSeriesRow(1));
    EXPECT_TRUE(cell(1, HistoryModel::DateColumn).startsWith(QString::fromUtf8("\u25B8 ")));
    EXPECT_TRUE(cell(1, HistoryModel::DateColumn, Qt::AccessibleTextRole).startsWith("Series from "));
    EXPECT_EQ(cell(1, HistoryModel::FailedColumn), "Series");
    EXPECT_EQ(cell(1, HistoryModel::NoteColumn), "Growth, plate 4");
    EXPECT_FALSE(model->isSeriesRow(0));

    // Down to the series, Right opens it: its reads follow, newest first.
    window->table->setFocus();
    gui::key(window.get(), Qt::Key_Down);
    ASSERT_EQ(window->table->currentIndex().row(), 1);
    EXPECT_TRUE(window->expandButton->isEnabled());
    gui::key(window.get(), Qt::Key_Right);
    ASSERT_EQ(model->rowCount(), 6);
    EXPECT_TRUE(cell(1, HistoryModel::DateColumn).startsWith(QString::fromUtf8("\u25BE ")));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model->idAt(2 + i), seriesIds[size_t(2 - i)]) << i;
        EXPECT_EQ(model->seriesRowOf(2 + i), 1);
        EXPECT_TRUE(cell(2 + i, HistoryModel::DateColumn, Qt::AccessibleTextRole).startsWith(QString("Cycle %1, ").arg(3 - i)));
    }
    EXPECT_FALSE(model->isSeriesRow(5));
    EXPECT_EQ(window->expandButton->text(), "&Hide Series Reads");

    // From one of its reads, Left closes the series and goes back to its row.
    gui::key(window.get(), Qt::Key_Down);
    gui::key(window.get(), Qt::Key_Down);
    ASSERT_EQ(window->table->currentIndex().row(), 3);
    gui::key(window.get(), Qt::Key_Left);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(window->table->currentIndex().row(), 1);
    // The button does the same.
    gui::click(window->expandButton);
    EXPECT_EQ(model->rowCount(), 6);
    gui::click(window->expandButton);
    EXPECT_EQ(model->rowCount(), 3);
}

TEST_F(HistorySeries, OpeningTheRowReopensTheWholeSeriesAndExportTakesEveryRead) {
    QStringList opened;
    QObject::connect(window.get(), &ui_qt::HistoryWindow::openSeries, window.get(),
                     [&](const QString& id) { opened << id; });
    QStringList exported;
    QObject::connect(window.get(), &ui_qt::HistoryWindow::exportReads, window.get(),
                     [&](const QStringList& ids) { exported = ids; });
    window->table->setFocus();
    gui::key(window.get(), Qt::Key_Down);
    gui::key(window.get(), Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"series-7"});
    window->exportSelected();
    EXPECT_EQ(exported.size(), 3);

    // What the series window gets: every read, in cycle order.
    const storage::Result<series::Series> found = ui_qt::loadSeries(*archive, "series-7");
    ASSERT_TRUE(found.ok()) << found.fault.detail;
    ASSERT_EQ(found.value.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(found.value.reads()[size_t(i)].cycle, i + 1);
        EXPECT_EQ(found.value.reads()[size_t(i)].id, seriesIds[size_t(i)]);
    }
    EXPECT_EQ(ui_qt::loadSeries(*archive, "no-such-series").fault.kind, storage::FaultKind::NotFound);

    // A single read still opens as a read.
    QStringList reads;
    QObject::connect(window.get(), &ui_qt::HistoryWindow::openRead, window.get(), [&](const QString& id) { reads << id; });
    gui::key(window.get(), Qt::Key_Up);
    gui::key(window.get(), Qt::Key_Return);
    EXPECT_EQ(reads.size(), 1);
    EXPECT_EQ(opened.size(), 1);
}

// To a screen reader only the current cell is focused, and only while the list has the focus.
TEST_F(HistorySeries, OnlyTheCurrentCellReportsFocus) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window->table);
    ASSERT_TRUE(table && table->tableInterface());
    auto focused = [&](int row, int column) {
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
        return cell && cell->state().focused;
    };
    window->table->setFocus();
    ASSERT_TRUE(gui::waitFor([&] { return window->table->hasFocus(); }));
    gui::key(window.get(), Qt::Key_Down);
    const int current = window->table->currentIndex().row();
    ASSERT_EQ(current, 1);
    EXPECT_TRUE(focused(current, HistoryModel::DateColumn));
    for (int row = 0; row < window->model()->rowCount(); ++row)
        for (int column : {int(HistoryModel::DateColumn), int(HistoryModel::NoteColumn)})
            if (row != current || column != HistoryModel::DateColumn) {
                EXPECT_FALSE(focused(row, column)) << row << "," << column;
            }
    window->searchText->setFocus();
    ASSERT_TRUE(gui::waitFor([&] { return window->searchText->hasFocus(); }));
    EXPECT_FALSE(focused(current, HistoryModel::DateColumn));
}
