#include "ui_qt/history/history_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "ui_qt/history/history_model.h"
#include "qtcore/modal_gate.h"
#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

namespace {
std::chrono::system_clock::time_point startOfDay(const QDate& date) {
    return storage::fromMs(date.startOfDay().toMSecsSinceEpoch());
}
}  // namespace

HistoryWindow::HistoryWindow(storage::Archive& archive, QWidget* parent)
    : QWidget(parent, Qt::Window), archive_(archive), model_(new HistoryModel(archive, this)) {
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(tr("History"));
    setAccessibleName(tr("History"));

    const QDate today = QDate::currentDate();
    fromEnabled = named(new QCheckBox(tr("&From"), this), "historyFromEnabled", tr("From"));
    fromDate = named(new QDateEdit(today.addMonths(-1), this), "historyFrom", tr("From date"));
    untilEnabled = named(new QCheckBox(tr("&Until"), this), "historyUntilEnabled", tr("Until"));
    untilDate = named(new QDateEdit(today, this), "historyUntil", tr("Until date"));
    for (QDateEdit* edit : {fromDate, untilDate}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setEnabled(false);
    }
    filterChoice = named(new QComboBox(this), "historyFilter", tr("Filter"));
    auto* filterLabel = new QLabel(tr("F&ilter:"), this);
    filterLabel->setBuddy(filterChoice);
    searchText = named(new QLineEdit(this), "historySearch", tr("Search"));
    searchText->setPlaceholderText(tr("Date, port, device or note"));
    searchText->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(tr("&Search:"), this);
    searchLabel->setBuddy(searchText);

    table = named(new QTableView(this), "historyTable", tr("Archived reads"));
    table->setModel(model_);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several reads can be chosen for an export (Shift and Ctrl with a click or the arrows).
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::EditKeyPressed);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    // Fixed row heights: the view never measures rows it does not show.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setSectionResizeMode(HistoryModel::NoteColumn, QHeaderView::Stretch);
    table->setColumnWidth(HistoryModel::DateColumn, table->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16);

    countLabel = named(new QLabel(this), "historyCount", QString());
    pendingLabel = named(new QLabel(this), "historyPending", QString());
    pendingLabel->hide();

    noteEdit = named(new QLineEdit(this), "historyNote", tr("Note"));
    noteEdit->setPlaceholderText(tr("Note or plate name for the selected read"));
    noteEdit->setEnabled(false);
    auto* noteLabel = new QLabel(tr("&Note:"), this);
    noteLabel->setBuddy(noteEdit);
    saveNoteButton = new QPushButton(tr("Save No&te"), this);
    saveNoteButton->setObjectName(QStringLiteral("historySaveNote"));
    nameAfterLabel(saveNoteButton);
    saveNoteButton->setEnabled(false);
    saveNoteButton->setAutoDefault(false);

    openButton = new QPushButton(tr("&Open"), this);
    openButton->setObjectName(QStringLiteral("historyOpen"));
    nameAfterLabel(openButton);
    openButton->setEnabled(false);
    exportButton = new QPushButton(tr("E&xport…"), this);
    exportButton->setObjectName(QStringLiteral("historyExport"));
    exportButton->setToolTip(tr("Export the chosen reads as CSV (one row per well), a spreadsheet or Allotrope Simple Model JSON"));
    nameAfterLabel(exportButton);
    exportButton->setEnabled(false);
    // Reads kept here before the server was chosen were never queued for it.
    sendEarlierButton = new QPushButton(tr("Send earlier reads"), this);
    sendEarlierButton->setObjectName(QStringLiteral("historySendEarlier"));
    sendEarlierButton->setToolTip(tr("Send the reads archived on this computer to the server; it keeps each once"));
    nameAfterLabel(sendEarlierButton);
    sendEarlierButton->setAutoDefault(false);
    sendEarlierButton->hide();
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("historyClose"));
    nameAfterLabel(closeButton);
    layoutButton = new QPushButton(tr("&Layout…"), this);
    layoutButton->setObjectName(QStringLiteral("historyLayout"));
    layoutButton->setToolTip(tr("Apply a saved plate layout to the selected read, or change or remove its layout"));
    nameAfterLabel(layoutButton);
    layoutButton->setEnabled(false);
    exportProgress = named(new QProgressBar(this), "historyExportProgress", tr("Export progress"));
    exportProgress->setFormat(tr("Exporting %v of %m reads"));
    exportProgress->hide();
    cancelExportButton = new QPushButton(tr("C&ancel Export"), this);
    cancelExportButton->setObjectName(QStringLiteral("historyCancelExport"));
    nameAfterLabel(cancelExportButton);
    cancelExportButton->hide();
    for (QPushButton* b : {openButton, exportButton, layoutButton, closeButton, cancelExportButton, sendEarlierButton}) b->setAutoDefault(false);
    connect(sendEarlierButton, &QPushButton::clicked, this, &HistoryWindow::sendEarlierReads);

    auto* filters = new QGridLayout;
    filters->addWidget(fromEnabled, 0, 0);
    filters->addWidget(fromDate, 0, 1);
    filters->addWidget(untilEnabled, 0, 2);
    filters->addWidget(untilDate, 0, 3);
    filters->addWidget(filterLabel, 0, 4);
    filters->addWidget(filterChoice, 0, 5);
    filters->addWidget(searchLabel, 1, 0);
    filters->addWidget(searchText, 1, 1, 1, 5);
    auto* note = new QHBoxLayout;
    note->addWidget(noteLabel);
    note->addWidget(noteEdit, 1);
    note->addWidget(saveNoteButton);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(countLabel);
    buttons->addWidget(pendingLabel);
    buttons->addStretch(1);
    buttons->addWidget(exportProgress);
    buttons->addWidget(cancelExportButton);
    buttons->addWidget(openButton);
    buttons->addWidget(exportButton);
    buttons->addWidget(layoutButton);
    buttons->addWidget(sendEarlierButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(table, 1);
    layout->addLayout(note);
    layout->addLayout(buttons);
    resize(820, 520);

    setTabOrder(fromEnabled, fromDate);
    setTabOrder(fromDate, untilEnabled);
    setTabOrder(untilEnabled, untilDate);
    setTabOrder(untilDate, filterChoice);
    setTabOrder(filterChoice, searchText);
    setTabOrder(searchText, table);
    setTabOrder(table, noteEdit);
    setTabOrder(noteEdit, saveNoteButton);
    setTabOrder(saveNoteButton, openButton);
    setTabOrder(openButton, exportButton);
    setTabOrder(exportButton, layoutButton);
    setTabOrder(layoutButton, cancelExportButton);
    setTabOrder(cancelExportButton, sendEarlierButton);
    setTabOrder(sendEarlierButton, closeButton);

    // Typing waits for a pause; Return searches at once.
    searchDelay_ = new QTimer(this);
    searchDelay_->setSingleShot(true);
    searchDelay_->setInterval(250);
    connect(searchDelay_, &QTimer::timeout, this, &HistoryWindow::applyFilter);
    connect(searchText, &QLineEdit::textEdited, searchDelay_, qOverload<>(&QTimer::start));
    connect(searchText, &QLineEdit::returnPressed, this, &HistoryWindow::applyFilter);
    connect(searchText, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) applyFilter();   // the clear button
    });
    connect(fromEnabled, &QCheckBox::toggled, fromDate, &QWidget::setEnabled);
    connect(untilEnabled, &QCheckBox::toggled, untilDate, &QWidget::setEnabled);
    for (QCheckBox* box : {fromEnabled, untilEnabled}) connect(box, &QCheckBox::toggled, this, &HistoryWindow::applyFilter);
    for (QDateEdit* edit : {fromDate, untilDate})
        connect(edit, &QDateEdit::dateChanged, this, &HistoryWindow::applyFilter);
    connect(filterChoice, &QComboBox::activated, this, &HistoryWindow::applyFilter);

    // Return (or a double click outside the note) opens; F2 edits the note in place.
    connect(table, &QAbstractItemView::activated, this, &HistoryWindow::openSelected);
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &HistoryWindow::selectionMoved);
    connect(model_, &QAbstractItemModel::modelReset, this, &HistoryWindow::selectionMoved);
    connect(model_, &QAbstractItemModel::dataChanged, this, &HistoryWindow::selectionMoved);
    connect(openButton, &QPushButton::clicked, this, &HistoryWindow::openSelected);
    connect(exportButton, &QPushButton::clicked, this, &HistoryWindow::exportSelected);
    connect(cancelExportButton, &QPushButton::clicked, this, &HistoryWindow::cancelExport);
    connect(layoutButton, &QPushButton::clicked, this, &HistoryWindow::changeLayoutOfSelected);
    connect(saveNoteButton, &QPushButton::clicked, this, &HistoryWindow::saveNote);
    connect(noteEdit, &QLineEdit::returnPressed, this, &HistoryWindow::saveNote);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(model_, &HistoryModel::faultMet, this, &HistoryWindow::archiveFault);
    auto* openKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(openKey, &QShortcut::activated, this, &HistoryWindow::openSelected);
    openButton->setToolTip(tr("Show the selected read in the results window (Ctrl+O, or Return in the list)"));
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    updateCount();
    selectionMoved();
}

void HistoryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) refresh();
}

// After the step that archived the read: the grid is filled and the
// dialogue's next command sent (and its pause over) before the list is read
// again, and then once more behind what was held with it in the pause (the
// reader's replies, a series' next read), so that these go first. Several
// reads archived meanwhile cost one refresh.
void HistoryWindow::readArchived() {
    if (!isVisible() || refreshWanted_) return;
    refreshWanted_ = true;
    afterHeldWork(2);
}

void HistoryWindow::afterHeldWork(int rounds) {
    QTimer::singleShot(0, this, [this, rounds] {
        qtcore::ModalGate::instance().deliver([window = QPointer<HistoryWindow>(this), rounds] {
            if (!window) return;
            if (rounds > 1) return window->afterHeldWork(rounds - 1);
            window->refreshWanted_ = false;
            if (window->isVisible()) window->refresh();
        });
    });
}

void HistoryWindow::exportStarted(int total) {
    exporting_ = true;
    exportProgress->setRange(0, total);
    exportProgress->setValue(0);
    exportProgress->show();
    cancelExportButton->setEnabled(true);
    cancelExportButton->show();
    exportButton->setEnabled(false);
}

void HistoryWindow::setExportProgress(int done, int total) {
    if (!exporting_) return;
    exportProgress->setRange(0, total);
    exportProgress->setValue(done);
}

void HistoryWindow::exportEnded() {
    const bool hadFocus = cancelExportButton->hasFocus();
    exporting_ = false;
    exportProgress->hide();
    cancelExportButton->hide();
    selectionMoved();
    if (hadFocus) exportButton->setFocus();
}

storage::HistoryFilter HistoryWindow::currentFilter() const {
    storage::HistoryFilter f;
    if (fromEnabled->isChecked()) f.from = startOfDay(fromDate->date());
    if (untilEnabled->isChecked()) f.until = startOfDay(untilDate->date().addDays(1));   // the whole day
    f.measurementFilter = filterChoice->currentData().toString().toStdString();
    f.text = searchText->text().trimmed().toStdString();
    return f;
}

void HistoryWindow::fillFilterChoice() {
    const QString current = filterChoice->currentData().toString();
    filterChoice->clear();
    filterChoice->addItem(tr("All filters"), QString());
    const storage::Result<std::vector<std::string>> filters = archive_.measurementFilters();
    if (!filters.ok()) emit archiveFault(filters.fault);
    for (const std::string& f : filters.value)
        filterChoice->addItem(QString::fromStdString(f) + QStringLiteral(" nm"), QString::fromStdString(f));
    const int at = filterChoice->findData(current);
    filterChoice->setCurrentIndex(at < 0 ? 0 : at);
}

void HistoryWindow::applyFilter() {
    searchDelay_->stop();
    const storage::HistoryFilter f = currentFilter();
    if (f == model_->filter() && model_->rowCount() > 0) return;
    model_->setFilter(f);
    updateCount();
    select(0);
}

void HistoryWindow::refresh() {
    const std::string keep = selectedId();
    fillFilterChoice();
    model_->setFilter(currentFilter());
    updateCount();
    // A new read comes in at the top; the selected one is most likely
    // still among the first pages.
    int row = keep.empty() ? -1 : model_->rowOf(keep);
    for (int r = 0; row < 0 && !keep.empty() && r < 2 * HistoryModel::kPageRows && r < model_->rowCount(); ++r)
        if (model_->idAt(r) == keep) row = r;
    select(row < 0 ? 0 : row);
}

void HistoryWindow::setPendingCount(qint64 waiting) {
    pendingLabel->setVisible(waiting > 0);
    const QString text = waiting == 1 ? tr("1 read waits to be sent to the server.")
                                      : tr("%1 reads wait to be sent to the server.").arg(waiting);
    pendingLabel->setText(waiting > 0 ? text : QString());
    pendingLabel->setAccessibleName(pendingLabel->text());
}

void HistoryWindow::setServerChosen(bool chosen) { sendEarlierButton->setVisible(chosen); }

void HistoryWindow::updateCount() {
    const int n = model_->rowCount();
    countLabel->setText(n == 1 ? tr("1 read") : tr("%1 reads").arg(n));
    countLabel->setAccessibleName(countLabel->text());
}

std::string HistoryWindow::selectedId() const {
    const QModelIndex current = table->currentIndex();
    return current.isValid() ? model_->idAt(current.row()) : std::string();
}

void HistoryWindow::select(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        table->setCurrentIndex({});
        selectionMoved();
        return;
    }
    const QModelIndex index = model_->index(row, HistoryModel::DateColumn);
    table->setCurrentIndex(index);
    table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->scrollTo(index);
}

void HistoryWindow::selectionMoved() {
    const QModelIndex current = table->currentIndex();
    const bool any = current.isValid();
    openButton->setEnabled(any);
    exportButton->setEnabled(any && !exporting_);
    layoutButton->setEnabled(any);
    noteEdit->setEnabled(any);
    saveNoteButton->setEnabled(any);
    noteEdit->setText(any ? model_->index(current.row(), HistoryModel::NoteColumn).data().toString() : QString());
}

void HistoryWindow::openSelected() {
    const std::string id = selectedId();
    if (!id.empty()) emit openRead(QString::fromStdString(id));
}

void HistoryWindow::changeLayoutOfSelected() {
    const std::string id = selectedId();
    if (!id.empty()) emit changeLayout(QString::fromStdString(id));
}

void HistoryWindow::exportSelected() {
    QStringList ids;
    QModelIndexList rows = table->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows) {
        const std::string id = model_->idAt(row.row());
        if (!id.empty()) ids << QString::fromStdString(id);
    }
    if (ids.isEmpty() && !selectedId().empty()) ids << QString::fromStdString(selectedId());
    if (!ids.isEmpty()) emit exportReads(ids);
}

void HistoryWindow::saveNote() {
    const QModelIndex current = table->currentIndex();
    if (!current.isValid()) return;
    model_->setData(model_->index(current.row(), HistoryModel::NoteColumn), noteEdit->text(), Qt::EditRole);
}

}  // namespace ui_qt
