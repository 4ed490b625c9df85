/*
 * Lists the outbox items the server refused and lets the user send them again or export their
 * reads. refresh() fills items_ and the table together, so table row r stands for items_[r]; the
 * table must therefore stay unsorted. Both actions take their rows from chosenRows(). Sending
 * again goes straight to the archive service and then refreshes, while exporting only emits the
 * reads' ids and leaves the work to the receiver.
 */
#include "ui_qt/history/set_aside_dialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "archive_qt/archive_service.h"
#include "ui_qt/windows/widget_helpers.h"
#include "storage/outbox_rules.h"

namespace ui_qt {

namespace {
// Whatever is neither a note nor a layout is shown as a read, an unknown kind included.
QString kindText(const std::string& kind) {
    if (kind == storage::kOutboxNote) return SetAsideDialog::tr("Note");
    if (kind == storage::kOutboxLayout) return SetAsideDialog::tr("Layout");
    return SetAsideDialog::tr("Read");
}
}  // namespace

SetAsideDialog::SetAsideDialog(archive_qt::ArchiveService& archive, QWidget* parent) : QDialog(parent), archive_(archive) {
    setObjectName(QStringLiteral("setAsideDialog"));
    setWindowTitle(tr("Reads the Server Refused"));
    summary = named(new QLabel(this), "setAsideSummary", QString());
    summary->setWordWrap(true);
    table = named(new QTableWidget(0, 4, this), "setAsideTable", tr("Refused reads"));
    table->setHorizontalHeaderLabels({tr("Refused"), tr("Kind"), tr("Read"), tr("Reason")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The cells are only text copied from items_; an edit would not reach the archive.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    sendAgainButton = new QPushButton(tr("&Send Again"), this);
    sendAgainButton->setObjectName(QStringLiteral("setAsideSendAgain"));
    sendAgainButton->setToolTip(tr("The chosen items (all when none is chosen) wait to be sent again"));
    exportButton = new QPushButton(tr("&Export…"), this);
    exportButton->setObjectName(QStringLiteral("setAsideExport"));
    exportButton->setToolTip(tr("Export the reads of the chosen items (all when none is chosen)"));
    closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(QStringLiteral("setAsideClose"));
    for (QPushButton* b : {sendAgainButton, exportButton, closeButton}) {
        nameAfterLabel(b);
        // Buttons in a QDialog are auto-default, so Enter in the table could otherwise press one
        // of them.
        b->setAutoDefault(false);
    }
    connect(sendAgainButton, &QPushButton::clicked, this, &SetAsideDialog::sendAgain);
    connect(exportButton, &QPushButton::clicked, this, &SetAsideDialog::exportChosen);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sendAgainButton);
    buttons->addWidget(exportButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(table, 1);
    layout->addLayout(buttons);
    resize(720, 360);
    // Comes last because it fills the table and sets the summary and the buttons made above.
    refresh();
}

// Replaces items_ and the table's rows in one go. A fault is signalled, and the table is still
// filled from the value that came with it.
void SetAsideDialog::refresh() {
    storage::Result<std::vector<archive_qt::SetAsideItem>> found = archive_.setAsideItems();
    if (!found.ok()) emit archiveFault(found.fault);
    items_ = std::move(found.value);
    // setRowCount() keeps the rows that still fit, so an old selection would otherwise stay on
    // rows that now show other items.
    table->clearSelection();
    table->setRowCount(static_cast<int>(items_.size()));
    const QLocale locale;
    for (size_t i = 0; i < items_.size(); ++i) {
        const archive_qt::SetAsideItem& item = items_[i];
        const int row = static_cast<int>(i);
        // A time of 0 or less leaves the cell empty instead of showing a date around 1970.
        const QString when =
            item.refusedMs > 0 ? locale.toString(QDateTime::fromMSecsSinceEpoch(item.refusedMs), QLocale::ShortFormat) : QString();
        const QString cells[] = {when, kindText(item.kind), QString::fromStdString(item.readId),
                                 QString::fromStdString(item.reason)};
        for (int c = 0; c < 4; ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            cell->setToolTip(cells[c]);
            // The table owns the cell and deletes the one it replaces, so repeated refreshes do
            // not pile up items.
            table->setItem(row, c, cell);
        }
    }
    table->resizeColumnsToContents();
    const int n = static_cast<int>(items_.size());
    summary->setText(n == 0 ? tr("The server has refused nothing that is kept here.")
                            : tr("The server refused these for what they hold; each is kept in this computer's "
                                 "archive and is not sent again unless you ask."));
    summary->setAccessibleName(summary->text());
    sendAgainButton->setEnabled(n > 0);
    exportButton->setEnabled(n > 0);
}

// Gives row numbers in table order, whatever the order of clicking: row 4 chosen before row 1
// comes back as 1, 4.
std::vector<int> SetAsideDialog::chosenRows() const {
    std::vector<int> rows;
    // selectedRows() counts only rows selected across all columns, which the SelectRows behaviour
    // set above ensures.
    for (const QModelIndex& index : table->selectionModel()->selectedRows()) rows.push_back(index.row());
    if (rows.empty())
        for (int r = 0; r < table->rowCount(); ++r) rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Items are named to the service by their seq, not their read id, since one read can have several
// items here.
void SetAsideDialog::sendAgain() {
    std::vector<std::int64_t> seqs;
    for (int row : chosenRows())
        if (row < static_cast<int>(items_.size())) seqs.push_back(items_[static_cast<size_t>(row)].seq);
    if (storage::Fault fault = archive_.sendAgain(seqs); fault) emit archiveFault(fault);
    // Done after a fault too, so the table shows what is still set aside.
    refresh();
}

void SetAsideDialog::exportChosen() {
    QStringList ids;
    for (int row : chosenRows()) {
        if (row >= static_cast<int>(items_.size())) continue;
        const QString id = QString::fromStdString(items_[static_cast<size_t>(row)].readId);
        // A read may be refused for its note and its layout alike: items for R1, R1 and R2 export
        // as R1, R2. Items without a read id are left out.
        if (!id.isEmpty() && !ids.contains(id)) ids << id;
    }
    if (!ids.isEmpty()) emit exportReads(ids);
}

}  // namespace ui_qt
