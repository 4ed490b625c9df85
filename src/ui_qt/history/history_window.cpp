/*
 * Builds the History window: filter controls over a table of reads, with a note editor and action
 * buttons below. A changed control ends in applyFilter() and a show or a newly archived read in
 * refresh(); both pass a HistoryFilter to the model. The model replies with its reloaded signal,
 * at once or later, and the slot of that name then updates the count and restores the selection
 * through keep_. Whenever the current row or the model's rows change, selectionMoved() brings the
 * buttons and the note box in line. Opening, exporting and changing a layout are only announced as
 * signals carrying ids, and the progress of an export is reported back through exportStarted(),
 * setExportProgress() and exportEnded().
 */
#include "ui_qt/history/history_window.h"

#include <algorithm>
#include <climits>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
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

#include "ui_qt/accessibility/accessibility.h"
#include "ui_qt/history/history_model.h"
#include "qtcore/modal_gate.h"
#include "ui_qt/history/server_history.h"
#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

namespace {
// Local midnight of the date as a time point, by way of milliseconds since the epoch. Where a
// clock change skips midnight, QDate::startOfDay() gives the first moment of that day that exists.
std::chrono::system_clock::time_point startOfDay(const QDate& date) {
    return storage::fromMs(date.startOfDay().toMSecsSinceEpoch());
}
}  // namespace

// The model is a child of the window and goes with it, while the archive is held by reference and
// must outlive both. No filter is given to the model here: the first one comes from refresh() when
// the window is shown.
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
        // Matches the unchecked boxes at the start; the toggled connections further down keep each
        // date in step with its box. The preset month therefore limits nothing until a box is
        // checked.
        edit->setEnabled(false);
    }
    filterChoice = named(new QComboBox(this), "historyFilter", tr("Filter"));
    auto* filterLabel = new QLabel(tr("F&ilter:"), this);
    filterLabel->setBuddy(filterChoice);
    pcChoice = named(new QComboBox(this), "historyPc", tr("PC"));
    userChoice = named(new QComboBox(this), "historyUser", tr("User"));
    readerChoice = named(new QComboBox(this), "historyReader", tr("Reader"));
    adapterChoice = named(new QComboBox(this), "historyAdapter", tr("Adapter"));
    auto* pcLabel = new QLabel(tr("&PC:"), this);
    pcLabel->setBuddy(pcChoice);
    auto* userLabel = new QLabel(tr("Us&er:"), this);
    userLabel->setBuddy(userChoice);
    auto* readerLabel = new QLabel(tr("&Reader:"), this);
    readerLabel->setBuddy(readerChoice);
    auto* adapterLabel = new QLabel(tr("A&dapter:"), this);
    adapterLabel->setBuddy(adapterChoice);
    serverState = named(new QLabel(this), "historyServerState", QString());
    serverState->setWordWrap(true);
    serverState->hide();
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
    // Tab leaves the table for the next control instead of walking through its cells, so the note
    // and the buttons can be reached from the keyboard.
    table->setTabKeyNavigation(false);
    a11y::focusOnlyWhenFocused(table);
    table->verticalHeader()->hide();
    // Fixed row heights: the view never measures rows it does not show.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(false);
    // Has to follow the call that makes the sections Interactive: that one sets every column and
    // would undo the stretch. It also needs the model to be set already, since the column must
    // exist.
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
    // Hidden, like the button for refused reads, until setServerChosen(true).
    sendEarlierButton->hide();
    setAsideButton = new QPushButton(tr("Refused reads…"), this);
    setAsideButton->setObjectName(QStringLiteral("historySetAside"));
    setAsideButton->setToolTip(tr("The reads the server refused, with its reasons: send them again or export them"));
    setAsideButton->setAutoDefault(false);
    setAsideButton->hide();
    connect(setAsideButton, &QPushButton::clicked, this, &HistoryWindow::showSetAside);
    earlierProgress = named(new QProgressBar(this), "historyEarlierProgress", tr("Sending earlier reads"));
    // QProgressBar itself fills in %v (the value) and %m (the maximum), so a translation has to
    // keep both. The same goes for the export bar.
    earlierProgress->setFormat(tr("Sending earlier reads: %v of %m"));
    earlierProgress->hide();
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("historyClose"));
    nameAfterLabel(closeButton);
    layoutButton = new QPushButton(tr("&Layout…"), this);
    layoutButton->setObjectName(QStringLiteral("historyLayout"));
    layoutButton->setToolTip(tr("Apply a saved plate layout to the selected read, or change or remove its layout"));
    nameAfterLabel(layoutButton);
    layoutButton->setEnabled(false);
    expandButton = new QPushButton(tr("Sho&w Series Reads"), this);
    expandButton->setObjectName(QStringLiteral("historyExpand"));
    expandButton->setToolTip(tr("Show or hide the reads of the selected series (Right and Left in the list)"));
    nameAfterLabel(expandButton);
    expandButton->setEnabled(false);
    connect(expandButton, &QPushButton::clicked, this, &HistoryWindow::toggleSeries);
    exportProgress = named(new QProgressBar(this), "historyExportProgress", tr("Export progress"));
    exportProgress->setFormat(tr("Exporting %v of %m reads"));
    exportProgress->hide();
    cancelExportButton = new QPushButton(tr("C&ancel Export"), this);
    cancelExportButton->setObjectName(QStringLiteral("historyCancelExport"));
    nameAfterLabel(cancelExportButton);
    cancelExportButton->hide();
    for (QPushButton* b : {openButton, exportButton, layoutButton, closeButton, cancelExportButton, sendEarlierButton, expandButton}) b->setAutoDefault(false);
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
    // The lab's choices, shown while a server is chosen.
    auto* lab = new QHBoxLayout;
    // Label and box both go into labChoices_, so that showServerColumns() can show or hide each
    // pair together.
    for (auto [label, choice] : {std::pair{pcLabel, pcChoice}, std::pair{userLabel, userChoice},
                                 std::pair{readerLabel, readerChoice}, std::pair{adapterLabel, adapterChoice}}) {
        lab->addWidget(label);
        lab->addWidget(choice, 1);
        labChoices_.push_back(label);
        labChoices_.push_back(choice);
        choice->addItem(tr("All"), QString());
        // The width comes from eight characters and not from the longest entry, so a long user or
        // reader name cannot push the window wider when the boxes are filled.
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice->setMinimumContentsLength(8);
        // activated comes only when the operator picks an entry, not when code changes the box.
        // Refilling the boxes therefore starts no query; with currentIndexChanged each refill
        // would call applyFilter() in the middle of its own work. The filter box is connected in
        // the same way.
        connect(choice, &QComboBox::activated, this, &HistoryWindow::applyFilter);
    }
    filters->addLayout(lab, 2, 0, 1, 6);
    auto* note = new QHBoxLayout;
    note->addWidget(noteLabel);
    note->addWidget(noteEdit, 1);
    note->addWidget(saveNoteButton);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(countLabel);
    buttons->addWidget(pendingLabel);
    buttons->addStretch(1);
    buttons->addWidget(exportProgress);
    buttons->addWidget(earlierProgress);
    buttons->addWidget(cancelExportButton);
    buttons->addWidget(expandButton);
    buttons->addWidget(openButton);
    buttons->addWidget(exportButton);
    buttons->addWidget(layoutButton);
    buttons->addWidget(sendEarlierButton);
    buttons->addWidget(setAsideButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(serverState);
    layout->addWidget(table, 1);
    layout->addLayout(note);
    layout->addLayout(buttons);
    resize(820, 520);

    setTabOrder(fromEnabled, fromDate);
    setTabOrder(fromDate, untilEnabled);
    setTabOrder(untilEnabled, untilDate);
    setTabOrder(untilDate, filterChoice);
    setTabOrder(filterChoice, searchText);
    setTabOrder(searchText, pcChoice);
    setTabOrder(pcChoice, userChoice);
    setTabOrder(userChoice, readerChoice);
    setTabOrder(readerChoice, adapterChoice);
    setTabOrder(adapterChoice, table);
    setTabOrder(searchText, table);
    setTabOrder(table, noteEdit);
    setTabOrder(noteEdit, saveNoteButton);
    setTabOrder(saveNoteButton, expandButton);
    setTabOrder(expandButton, openButton);
    setTabOrder(openButton, exportButton);
    setTabOrder(exportButton, layoutButton);
    setTabOrder(layoutButton, cancelExportButton);
    setTabOrder(cancelExportButton, sendEarlierButton);
    setTabOrder(sendEarlierButton, closeButton);

    // Typing waits for a pause; Return searches at once.
    searchDelay_ = new QTimer(this);
    searchDelay_->setSingleShot(true);
    // Each edit starts the timer anew: keys at 0, 100 and 200 ms give one search at about 450 ms.
    searchDelay_->setInterval(250);
    connect(searchDelay_, &QTimer::timeout, this, &HistoryWindow::applyFilter);
    connect(searchText, &QLineEdit::textEdited, searchDelay_, qOverload<>(&QTimer::start));
    connect(searchText, &QLineEdit::returnPressed, this, &HistoryWindow::applyFilter);
    // Runs for any change that leaves the box empty, deleting the last character included, so
    // ending a search does not wait for the timer.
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
    // The selection model exists only since setModel() and is replaced if that is called again,
    // which would leave this connection on the old one.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &HistoryWindow::selectionMoved);
    // A reset drops the current row without currentRowChanged, so the buttons would stay enabled
    // for a row that is gone.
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
    connect(model_, &HistoryModel::reloaded, this, &HistoryWindow::reloaded);
    // An expanded series changes the text of its button only once its reads are in the model, and
    // from a server they come after the key or click. The current row need not change then, so its
    // own signal would not do.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &HistoryWindow::selectionMoved);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &HistoryWindow::selectionMoved);
    // The filter sees the arrow keys before the table does, which would otherwise use Left and
    // Right to move between columns.
    table->installEventFilter(this);
    connect(model_, &HistoryModel::choicesChanged, this, &HistoryWindow::fillServerChoices);
    connect(model_, &HistoryModel::serverUnreachable, this, [this](const storage::Fault& fault) {
        serverState->setText(tr("The archive server cannot be reached (%1). Showing the reads kept on this PC.")
                                 .arg(QString::fromStdString(fault.detail).trimmed()));
        serverState->setAccessibleName(serverState->text());
        serverState->show();
    });
    connect(model_, &HistoryModel::serverReached, serverState, &QWidget::hide);
    auto* openKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(openKey, &QShortcut::activated, this, &HistoryWindow::openSelected);
    openButton->setToolTip(tr("Show the selected read in the results window (Ctrl+O, or Return in the list)"));
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    // The starting state: no server, no rows, no current read. This needs the table's model and
    // labChoices_, so it stands after both are set up.
    showServerColumns(false);
    updateCount();
    selectionMoved();
}

// Relies on the server's columns standing together in the Column enum, PcColumn (6) to
// ServerColumn (10). A column put between them is shown and hidden with them; one added after
// ServerColumn is not, unless the loop is extended.
void HistoryWindow::showServerColumns(bool shown) {
    for (int column = HistoryModel::PcColumn; column <= HistoryModel::ServerColumn; ++column)
        table->setColumnHidden(column, !shown);
    for (QWidget* w : labChoices_) w->setVisible(shown);
}

// Null goes back to this PC's archive. The model learns of the change before refresh() asks it for
// rows; a hidden window asks for none, as showEvent() does so later. The notice about an
// unreachable server is taken down here when there is no server left that it could speak of.
void HistoryWindow::setServerHistory(ServerHistory* server) {
    server_ = server;
    model_->setServer(server);
    showServerColumns(server != nullptr);
    if (!server) serverState->hide();
    if (isVisible()) refresh();
}

// A negative `queued` only takes the progress bar away and leaves the texts alone. With 0 there is
// nothing to send, so the label says so until showPending() next writes it; with more, the bar is
// left to setEarlierProgress(). How many the server had already goes into the button's tooltip in
// both of these cases.
void HistoryWindow::earlierReadsQueued(qint64 queued, qint64 present) {
    if (queued < 0) {
        earlierProgress->hide();
        return;
    }
    const QString had = present == 1 ? tr("1 read was on the server already.")
                                     : tr("%1 reads were on the server already.").arg(present);
    sendEarlierButton->setToolTip(had);
    if (queued == 0) {
        earlierProgress->hide();
        pendingLabel->setText(tr("Every read kept here is on the server."));
        pendingLabel->setAccessibleName(pendingLabel->text());
        pendingLabel->show();
    }
}

// Shows the bar only while something is left: 3 of 10 shows it, 10 of 10 or a total of 0 hides it
// and asks for the list to be read again. The counts are 64 bits wide but the bar takes int, so
// both are capped at INT_MAX; what decides whether it is running are the uncapped values.
void HistoryWindow::setEarlierProgress(qint64 done, qint64 total) {
    const bool running = total > 0 && done < total;
    earlierProgress->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
    earlierProgress->setValue(static_cast<int>(std::min<qint64>(done, INT_MAX)));
    earlierProgress->setVisible(running);
    if (!running && isVisible()) readArchived();   // the sent reads are now the server's
}

// Right (or +) shows a series' reads, Left (or -) hides them, also from one of its reads.
bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = table->currentIndex();
        // Only a series row takes the key. On any other row it passes on to the table, which moves
        // between columns as usual.
        if (current.isValid() && (key == Qt::Key_Right || key == Qt::Key_Plus) && model_->isSeriesRow(current.row())) {
            model_->setExpanded(current.row(), true);
            return true;
        }
        if (current.isValid() && (key == Qt::Key_Left || key == Qt::Key_Minus)) {
            // The series row itself, or the one the current read sits under. A read outside a
            // series gives -1, and the key is left to the table.
            const int header = model_->isSeriesRow(current.row()) ? current.row() : model_->seriesRowOf(current.row());
            if (header >= 0) {
                model_->setExpanded(header, false);
                // The current row may be one of the reads just hidden, so the selection moves to
                // the series row. Its number still holds, because the reads that went were below
                // it.
                select(header);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Does for the button what the arrow keys do, from the series row or from any of its reads.
// Selecting the series row afterwards keeps a current row when the reads under it are hidden.
void HistoryWindow::toggleSeries() {
    const QModelIndex current = table->currentIndex();
    if (!current.isValid()) return;
    const int header = model_->isSeriesRow(current.row()) ? current.row() : model_->seriesRowOf(current.row());
    if (header < 0) return;
    model_->setExpanded(header, !model_->isExpanded(header));
    select(header);
}

void HistoryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Only a show made by the program reads the list, so the operator's place is not disturbed by
    // restoring the window.
    if (!event->spontaneous()) refresh();
}

// After the step that archived the read: the grid is filled and the
// dialogue's next command sent (and its pause over) before the list is read
// again, and then once more behind what was held with it in the pause (the
// reader's replies, a series' next read), so that these go first. Several
// reads archived meanwhile cost one refresh.
void HistoryWindow::readArchived() {
    // A hidden window can skip this, since showEvent() reads the list anyway. While refreshWanted_
    // is set a refresh is already on its way and will include the new read.
    if (!isVisible() || refreshWanted_) return;
    refreshWanted_ = true;
    afterHeldWork(2);
}

// Each round waits for the event loop with a zero timer and then hands its function to the modal
// gate. With 2, the first round only starts the second, and the second refreshes, so work already
// queued at either point has its turn before the list is read.
void HistoryWindow::afterHeldWork(int rounds) {
    QTimer::singleShot(0, this, [this, rounds] {
        // The timer is dropped when the window is destroyed, as it has the window for its context.
        // The function given to the gate has no such tie and could be run later, hence the
        // QPointer and the check.
        qtcore::ModalGate::instance().deliver([window = QPointer<HistoryWindow>(this), rounds] {
            if (!window) return;
            if (rounds > 1) return window->afterHeldWork(rounds - 1);
            // Cleared before refresh(), so a read archived from here on asks for a refresh of its
            // own, and cleared also when the window was hidden meanwhile; otherwise readArchived()
            // would never start another.
            window->refreshWanted_ = false;
            if (window->isVisible()) window->refresh();
        });
    });
}

void HistoryWindow::exportStarted(int total) {
    // Disabling the export button is not enough: selectionMoved() sets it again at the next change
    // of row, and this flag is what keeps it off until exportEnded().
    exporting_ = true;
    exportProgress->setRange(0, total);
    exportProgress->setValue(0);
    exportProgress->show();
    cancelExportButton->setEnabled(true);
    cancelExportButton->show();
    exportButton->setEnabled(false);
}

void HistoryWindow::setExportProgress(int done, int total) {
    // Progress that arrives outside a running export is dropped.
    if (!exporting_) return;
    exportProgress->setRange(0, total);
    exportProgress->setValue(done);
}

void HistoryWindow::exportEnded() {
    // Asked before the button is hidden, because hiding it moves the focus elsewhere. The rest is
    // ordered too: exporting_ must be false for selectionMoved() to enable the export button, and
    // a disabled button could not take the focus.
    const bool hadFocus = cancelExportButton->hasFocus();
    exporting_ = false;
    exportProgress->hide();
    cancelExportButton->hide();
    selectionMoved();
    if (hadFocus) exportButton->setFocus();
}

// Gathers the filter from the controls as they stand, without changing anything, so the boxes have
// to be filled before it is called. Series are always grouped, which is what gives the table its
// series rows.
storage::HistoryFilter HistoryWindow::currentFilter() const {
    storage::HistoryFilter f;
    if (fromEnabled->isChecked()) f.from = startOfDay(fromDate->date());
    // Until the 14th gives the start of the 15th, so a read at 23:59 on the 14th lies before the
    // limit. Stepping by a calendar day and not by 24 hours keeps this right on days when the
    // clock changes.
    if (untilEnabled->isChecked()) f.until = startOfDay(untilDate->date().addDays(1));   // the whole day
    f.measurementFilter = filterChoice->currentData().toString().toStdString();
    f.text = searchText->text().trimmed().toStdString();
    f.groupSeries = true;
    // The lab's boxes keep their last choice while hidden. Reading them only with a server keeps a
    // choice nobody can see out of the filter for this PC's archive.
    if (server_) {
        f.host = pcChoice->currentData().toString().toStdString();
        f.login = userChoice->currentData().toString().toStdString();
        f.readerName = readerChoice->currentData().toString().toStdString();
        f.stableName = adapterChoice->currentData().toString().toStdString();
    }
    return f;
}

// Refills the box from this PC's archive and keeps the choice by its value, since its place may
// have shifted: with "450" chosen, "450 nm" is looked up again by "450". A value no longer listed
// falls back to the first entry. A fault is reported and the box still gets its first entry.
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

void HistoryWindow::fillServerChoices() {
    const storage::HistoryChoices& choices = model_->serverChoices();
    // The unit is added only to the text shown. The data stays the bare value, so currentFilter()
    // sends back the string as it came, and the previous choice can be found again after the box
    // is cleared.
    auto fill = [](QComboBox* box, const std::vector<std::string>& values, const QString& first, const QString& unit) {
        const QString current = box->currentData().toString();
        box->clear();
        box->addItem(first, QString());
        for (const std::string& v : values) box->addItem(QString::fromStdString(v) + unit, QString::fromStdString(v));
        const int at = box->findData(current);
        box->setCurrentIndex(at < 0 ? 0 : at);
    };
    fill(filterChoice, choices.measurementFilters, tr("All filters"), QStringLiteral(" nm"));
    fill(pcChoice, choices.hosts, tr("All"), QString());
    fill(userChoice, choices.logins, tr("All"), QString());
    fill(readerChoice, choices.readerNames, tr("All"), QString());
    fill(adapterChoice, choices.stableNames, tr("All"), QString());
}

void HistoryWindow::applyFilter() {
    // Whatever led here, the filter now includes the text as typed, so a search still waiting
    // would only repeat it, as when Return is pressed within the 250 ms.
    searchDelay_->stop();
    const storage::HistoryFilter f = currentFilter();
    // The same question is not asked twice, but only if rows are there and no answer is awaited.
    // With an empty table or a pending answer it is asked again.
    if (f == model_->filter() && model_->rowCount() > 0 && !model_->loading()) return;
    // A new filter starts at the top: with no id to keep, reloaded() selects the first row.
    keep_.clear();
    model_->setFilter(f);
}

// Unlike applyFilter(), asks again even when the filter is unchanged, since the reads behind it
// may have changed. The selected id is taken first, because the reload can lose the current row,
// and it stays in keep_ as a server answers only later. The filter box is refilled before
// currentFilter() reads it, so a value that has gone is not asked for.
void HistoryWindow::refresh() {
    keep_ = selectedId();
    if (!server_) fillFilterChoice();
    model_->setFilter(currentFilter(), true);
}

// The rows are there (at once from this PC's file, from the server when it answers).
void HistoryWindow::reloaded() {
    // This PC's choices while the server cannot be reached.
    if (server_ && !model_->showsServer()) fillFilterChoice();
    updateCount();
    // A new read comes in at the top; the selected one is most likely
    // still among the first pages.
    const std::string keep = keep_;
    // rowOf() knows only the pages held. When it fails, the first 2 × 200 = 400 rows are walked by
    // id, which bounds the cost in a long archive. This is left out for a server's rows, whose
    // pages are asked for and answered later, so a walk could not wait for them.
    int row = keep.empty() ? -1 : model_->rowOf(keep);
    for (int r = 0; row < 0 && !keep.empty() && !model_->showsServer() && r < 2 * HistoryModel::kPageRows &&
                    r < model_->rowCount();
         ++r)
        if (model_->idAt(r) == keep) row = r;
    // A read that was not found gives way to the first row. In an empty list row 0 is out of
    // range, and select() clears the current row instead.
    select(row < 0 ? 0 : row);
}

void HistoryWindow::setPendingCount(qint64 waiting) {
    waiting_ = waiting;
    showPending();
}

void HistoryWindow::setNotArchivedCount(qint64 kept) {
    notArchived_ = kept;
    showPending();
}

// Both counts share one label, so each setter stores its own and the text is built from the two:
// with one read not archived and three waiting, both sentences stand side by side. With neither,
// the label is hidden. This also replaces what earlierReadsQueued() wrote there.
void HistoryWindow::showPending() {
    QStringList texts;
    if (notArchived_ > 0)
        texts << (notArchived_ == 1 ? tr("1 read is not archived yet; it is kept until the archive takes it.")
                                    : tr("%1 reads are not archived yet; they are kept until the archive takes them.")
                                          .arg(notArchived_));
    if (waiting_ > 0)
        texts << (waiting_ == 1 ? tr("1 read waits to be sent to the server.")
                                : tr("%1 reads wait to be sent to the server.").arg(waiting_));
    pendingLabel->setVisible(!texts.isEmpty());
    pendingLabel->setText(texts.join(' '));
    pendingLabel->setAccessibleName(pendingLabel->text());
}

// Concerns these two buttons alone; the server's columns and the lab's choices follow
// setServerHistory().
void HistoryWindow::setServerChosen(bool chosen) {
    sendEarlierButton->setVisible(chosen);
    setAsideButton->setVisible(chosen);
}

// Counts rows of the model, so a series that is not expanded counts once.
void HistoryWindow::updateCount() {
    const int n = model_->rowCount();
    countLabel->setText(n == 1 ? tr("1 read") : tr("%1 reads").arg(n));
    countLabel->setAccessibleName(countLabel->text());
}

// Goes by the current row, which is a single one even when several are chosen; empty when there is
// none.
std::string HistoryWindow::selectedId() const {
    const QModelIndex current = table->currentIndex();
    return current.isValid() ? model_->idAt(current.row()) : std::string();
}

void HistoryWindow::select(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        table->setCurrentIndex({});
        // Called directly because clearing a current index that was already invalid emits no
        // signal, and the buttons would keep their old state.
        selectionMoved();
        return;
    }
    const QModelIndex index = model_->index(row, HistoryModel::DateColumn);
    table->setCurrentIndex(index);
    // Leaves exactly this row chosen, whatever was chosen before, so an export that follows takes
    // it alone.
    table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->scrollTo(index);
}

// The one place that derives the state of the buttons and the note box, from the current row, the
// model and exporting_. It can be called at any time and as often as needed; without a current row
// it disables them and empties the note.
void HistoryWindow::selectionMoved() {
    const QModelIndex current = table->currentIndex();
    const bool any = current.isValid();
    openButton->setEnabled(any);
    exportButton->setEnabled(any && !exporting_);
    layoutButton->setEnabled(any);
    const bool series = any && (model_->isSeriesRow(current.row()) || model_->seriesRowOf(current.row()) >= 0);
    expandButton->setEnabled(series);
    // The series row that the button would act on, or -1 outside a series. The button's text
    // follows that row, so it reads "Hide" also while one of the series' reads is current.
    const int header = !series ? -1 : model_->isSeriesRow(current.row()) ? current.row() : model_->seriesRowOf(current.row());
    expandButton->setText(header >= 0 && model_->isExpanded(header) ? tr("&Hide Series Reads") : tr("Sho&w Series Reads"));
    nameAfterLabel(expandButton);
    noteEdit->setEnabled(any);
    saveNoteButton->setEnabled(any);
    noteEdit->setText(any ? model_->index(current.row(), HistoryModel::NoteColumn).data().toString() : QString());
}

// A series row opens the whole series by its series id; a read shown under it, or one outside any
// series, opens alone by its own id. Without a current row nothing is emitted, which matters for
// Ctrl+O, as the shortcut works even while the button is disabled.
void HistoryWindow::openSelected() {
    const QModelIndex current = table->currentIndex();
    if (current.isValid() && model_->isSeriesRow(current.row())) {
        emit openSeries(QString::fromStdString(model_->seriesIdAt(current.row())));
        return;
    }
    const std::string id = selectedId();
    if (!id.empty()) emit openRead(QString::fromStdString(id));
}

// Acts on the current row only, even when several are chosen.
void HistoryWindow::changeLayoutOfSelected() {
    const std::string id = selectedId();
    if (!id.empty()) emit changeLayout(QString::fromStdString(id));
}

void HistoryWindow::exportSelected() {
    QStringList ids;
    QModelIndexList rows = table->selectionModel()->selectedRows();
    // selectedRows() promises no order, so the rows are sorted to export the reads in the order of
    // the table. An id is then added once only: a series of A, B and C chosen together with its
    // own row for B still gives A, B and C.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // A series' row stands for all its reads.
    for (const QModelIndex& row : rows)
        for (const std::string& id : model_->idsAt(row.row()))
            if (!ids.contains(QString::fromStdString(id))) ids << QString::fromStdString(id);
    // A current row need not be chosen: a click with Ctrl can take it out of the selection while
    // the export button stays enabled. The current read is exported then.
    if (ids.isEmpty() && !selectedId().empty()) ids << QString::fromStdString(selectedId());
    if (!ids.isEmpty()) emit exportReads(ids);
}

// Takes the same way as an edit in the table's note column, through the model's setData(), so both
// keep the note alike. A fault met by the model reaches archiveFault through its faultMet signal.
void HistoryWindow::saveNote() {
    const QModelIndex current = table->currentIndex();
    if (!current.isValid()) return;
    model_->setData(model_->index(current.row(), HistoryModel::NoteColumn), noteEdit->text(), Qt::EditRole);
}

}  // namespace ui_qt
