// History's "Refused reads…" dialog over a real archive file whose outbox
// holds items the server refused: what it lists, and sending again or
// exporting from the keyboard.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "archive_qt/archive_service.h"
#include "archive_qt/archive_sql.h"
#include "ui_qt/history/set_aside_dialog.h"
#include "support/sample_read_out.h"
#include "widgets/gui_input.h"

namespace {

const std::string kRule = "new row for relation \"reads\" violates check constraint \"lab_ports\"";

class SetAsideDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        archive_qt::ArchiveTarget target;
        target.path = folder.filePath("archive.sqlite");
        // Three reads queued for the server; it refused the first and the last.
        archive_qt::SqlArchive writer(target, true);
        ASSERT_FALSE(writer.open());
        for (int i = 0; i < 3; ++i) {
            const auto stored = writer.store(testing_support::sampleReadOut(i), {"test", "tester", "bench"});
            ASSERT_TRUE(stored.ok()) << stored.fault.detail;
            ids.push_back(stored.value);
        }
        const auto queued = writer.outbox(10);
        ASSERT_EQ(queued.value.size(), 3u);
        ASSERT_FALSE(writer.setAside(queued.value[0].seq, kRule));
        ASSERT_FALSE(writer.setAside(queued.value[2].seq, "value too long for type character varying(16)"));

        archive_qt::ArchiveConfig config;
        config.path = target.path;
        service = std::make_unique<archive_qt::ArchiveService>(config);
        ASSERT_FALSE(service->open());
        dialog = std::make_unique<ui_qt::SetAsideDialog>(*service);
        ASSERT_TRUE(gui::showActive(dialog.get()));
    }
    QString cell(int row, int column) const { return dialog->table->item(row, column)->text(); }

    QTemporaryDir folder;
    std::vector<std::string> ids;
    std::unique_ptr<archive_qt::ArchiveService> service;
    std::unique_ptr<ui_qt::SetAsideDialog> dialog;
};

}  // namespace

TEST_F(SetAsideDialogTest, ListsEachRefusedReadWithTheServersReason) {
    ASSERT_EQ(dialog->table->rowCount(), 2);
    EXPECT_EQ(cell(0, 1), "Read");
    EXPECT_EQ(cell(0, 2).toStdString(), ids[0]);
    EXPECT_EQ(cell(0, 3).toStdString(), kRule);
    EXPECT_EQ(cell(1, 2).toStdString(), ids[2]);
    EXPECT_FALSE(cell(0, 0).isEmpty());
    EXPECT_EQ(service->pendingCount().value, 1);   // the one the server took is still waiting here
}

// The second row chosen with the arrow key, Alt+S: only it waits again.
TEST_F(SetAsideDialogTest, SendAgainQueuesTheChosenOnes) {
    std::vector<qint64> pending;
    QObject::connect(service.get(), &archive_qt::ArchiveService::pendingChanged, [&](qint64 n) { pending.push_back(n); });
    dialog->table->setFocus();
    gui::key(dialog.get(), Qt::Key_Down);
    gui::key(dialog.get(), Qt::Key_Down);
    ASSERT_EQ(dialog->table->selectionModel()->selectedRows().size(), 1);
    const int chosen = dialog->table->selectionModel()->selectedRows().front().row();
    const std::string chosenId = cell(chosen, 2).toStdString();
    gui::key(dialog.get(), Qt::Key_S, Qt::AltModifier, "s");
    // A mnemonic clicks once the button has shown itself pressed.
    ASSERT_TRUE(gui::waitFor([&] { return dialog->table->rowCount() == 1; }));
    EXPECT_NE(cell(0, 2).toStdString(), chosenId);
    EXPECT_EQ(service->pendingCount().value, 2);
    ASSERT_FALSE(pending.empty());
    EXPECT_EQ(pending.back(), 2);

    // None chosen: all of them.
    gui::click(dialog->sendAgainButton);
    EXPECT_EQ(dialog->table->rowCount(), 0);
    EXPECT_EQ(service->pendingCount().value, 3);
    EXPECT_FALSE(dialog->sendAgainButton->isEnabled());
    EXPECT_EQ(dialog->summary->text(), "The server has refused nothing that is kept here.");
}

TEST_F(SetAsideDialogTest, ExportHandsOverTheirReads) {
    std::vector<QStringList> exported;
    QObject::connect(dialog.get(), &ui_qt::SetAsideDialog::exportReads, [&](const QStringList& ids) { exported.push_back(ids); });
    gui::key(dialog.get(), Qt::Key_E, Qt::AltModifier, "e");
    ASSERT_TRUE(gui::waitFor([&] { return !exported.empty(); }));
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported.front(),
              (QStringList{QString::fromStdString(ids[0]), QString::fromStdString(ids[2])}));
    EXPECT_EQ(dialog->table->rowCount(), 2);   // nothing sent
}
