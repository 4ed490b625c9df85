/*
 * Presents the history as a flat table whose rows are loaded in pages, from this PC's archive or
 * from the lab's server. Local pages are fetched at once when a cell is asked for; a server page
 * is requested, its cells stay empty, and dataChanged follows when it arrives. Base rows count the
 * list without opened series (waiting reads first, then the pages), while model rows also count
 * the reads inserted below opened series; locate() and modelRowOf() convert between them. Each
 * server answer carries the generation it was asked in and is dropped once that has moved on.
 */
#include "ui_qt/history/history_model.h"

#include <QDateTime>
#include <QPointer>

#include "qtcore/core_texts.h"
#include "ui_qt/history/server_history.h"

namespace ui_qt {

QString shakingText(const core::Shaking& shaking) { return qtcore::shakingInWords(shaking.mode, shaking.seconds, {}); }

HistoryModel::HistoryModel(storage::Archive& archive, QObject* parent) : QAbstractTableModel(parent), archive_(archive) {}

storage::Fault HistoryModel::setFilter(const storage::HistoryFilter& filter, bool withChoices) {
    filter_ = filter;
    return refresh(withChoices);
}

// Only stores the new server: its rows come with the next refresh() or setFilter(). Giving the
// server up while its rows are shown falls back to this PC's at once.
void HistoryModel::setServer(ServerHistory* server) {
    server_ = server;
    // An answer still on its way from another server is dropped.
    ++generation_;
    // Counted apart from the generation, which also moves with each refresh. The answer for the
    // filter choices depends on the server alone and should survive a change of filter.
    ++serverEpoch_;
    loading_ = false;
    if (!server && showing_ == Showing::Server) refreshLocal();
}

// Without a server the result is the count's fault. With one it is always empty, since the answer
// comes later; a failure is then told by serverUnreachable.
storage::Fault HistoryModel::refresh(bool withChoices) {
    if (!server_) return refreshLocal();
    // The rows shown stay until the server's answer replaces them.
    const std::uint64_t generation = ++generation_;
    loading_ = true;
    server_->open(filter_, kPageRows, [model = QPointer<HistoryModel>(this), generation](const ServerHistory::Opening& o) {
        // The model may be gone by now, hence the guarded pointer. An outdated or skipped answer
        // changes nothing, not even loading_, which belongs to the newest request.
        if (!model || generation != model->generation_ || o.skipped) return;
        model->loading_ = false;
        if (o.fault) return model->serverFailed(o.fault);
        model->beginResetModel();
        model->showing_ = Showing::Server;
        model->pages_.clear();
        model->pageEnds_.clear();
        model->asked_.clear();
        // Opened series are keyed by base row, and those numbers mean other rows in the new list.
        model->expanded_.clear();
        model->childRows_ = 0;
        model->lastFault_ = {};
        model->waiting_ = o.waiting;
        model->waitingOnServer_ = o.waitingOnServer;
        // With 3 reads waiting and 500 counted on the server the table has 503 rows, and the
        // server's first read is base row 3.
        model->rows_ = static_cast<std::int64_t>(o.waiting.rows.size()) + o.count;
        if (!o.first.keys.empty()) model->pageEnds_[0] = o.first.keys.back();
        model->pages_.emplace_front(0, o.first);
        model->endResetModel();
        emit model->serverReached();
        emit model->reloaded();
    });
    // Asked after the rows, so that they come first.
    if (withChoices)
        server_->choices([model = QPointer<HistoryModel>(this), epoch = serverEpoch_](const storage::Result<storage::HistoryChoices>& c) {
            // Another filter since is no reason to drop them; another server is.
            if (!model || !c.ok() || epoch != model->serverEpoch_) return;
            model->choices_ = c.value;
            emit model->choicesChanged();
        });
    return {};
}

// The new generation comes first, so that other answers still on their way cannot overwrite the
// local rows or report the same failure again. The server stays set, and the next refresh() tries
// it once more. Listeners are told last, when the local rows are already in place.
void HistoryModel::serverFailed(const storage::Fault& fault) {
    ++generation_;
    loading_ = false;
    refreshLocal();
    emit serverUnreachable(fault);
}

storage::Fault HistoryModel::refreshLocal() {
    showing_ = Showing::Local;
    waiting_ = {};
    waitingOnServer_.clear();
    asked_.clear();
    beginResetModel();
    expanded_.clear();
    childRows_ = 0;
    pages_.clear();
    pageEnds_.clear();
    lastFault_ = {};
    const storage::Result<std::int64_t> count = archive_.count(filter_);
    // An archive that cannot be counted shows as an empty table. The fault is told after the reset
    // has ended, so that a listener finds the model in a consistent state.
    rows_ = count.ok() ? count.value : 0;
    endResetModel();
    if (!count.ok()) {
        lastFault_ = count.fault;
        emit faultMet(count.fault);
    }
    emit reloaded();
    return count.fault;
}

void HistoryModel::askServerPage(int index) const {
    // A view asks for the same cells again and again while a page is on its way; asked_ lets just
    // the first of these send a request. The mark goes when the answer arrives, so a page dropped
    // later can be asked for again.
    if (!server_ || !asked_.insert(index).second) return;
    std::optional<storage::HistoryKey> after;
    if (auto end = pageEnds_.find(index - 1); end != pageEnds_.end()) after = end->second;
    auto* self = const_cast<HistoryModel*>(this);
    server_->page(filter_, after, static_cast<std::int64_t>(index) * kPageRows, kPageRows,
                  [model = QPointer<HistoryModel>(self), generation = generation_,
                   index](const storage::Result<storage::HistoryPage>& fetched) {
                      if (!model || generation != model->generation_) return;
                      model->asked_.erase(index);
                      if (!fetched.ok()) return model->serverFailed(fetched.fault);
                      storage::HistoryPage page = fetched.value;
                      // The server's rows do not carry this mark themselves; it is set from the
                      // ids that came with the opening.
                      for (storage::HistoryRow& row : page.rows) row.waiting = model->waitingOnServer_.count(row.id) > 0;
                      if (!page.keys.empty()) model->pageEnds_[index] = page.keys.back();
                      model->pages_.emplace_front(index, std::move(page));
                      while (model->pages_.size() > kPagesKept) model->pages_.pop_back();
                      // The page's place is worked out as base rows and then shifted past opened
                      // series. With 3 reads waiting, page 1 starts at base row 3 + kPageRows. The
                      // last page may be short, so the end is held to the table's last row.
                      const int first = static_cast<int>(model->waiting_.rows.size()) + index * kPageRows;
                      const int top = model->modelRowOf(first);
                      const int bottom = std::min<int>(model->modelRowOf(first + kPageRows), model->rowCount()) - 1;
                      if (bottom >= top)
                          emit model->dataChanged(model->index(top, 0), model->index(bottom, ColumnCount - 1));
                  });
}

// The list is kept with the page used last in front, and the one at the back is dropped when there
// are too many. Moving a page within the list leaves its address alone, so a pointer given out
// holds until that page is dropped or the list is reset. Null means failed, or still on its way
// from the server.
const storage::HistoryPage* HistoryModel::page(int index) const {
    for (auto it = pages_.begin(); it != pages_.end(); ++it) {
        if (it->first != index) continue;
        if (it != pages_.begin()) pages_.splice(pages_.begin(), pages_, it);
        return &pages_.front().second;
    }
    if (showing_ == Showing::Server) {
        askServerPage(index);
        return nullptr;
    }
    // Next to a page seen before, the page starts after its last key: no
    // rows are skipped one by one.
    std::optional<storage::HistoryKey> after;
    if (auto end = pageEnds_.find(index - 1); end != pageEnds_.end()) after = end->second;
    storage::Result<storage::HistoryPage> fetched =
        archive_.history(filter_, after, static_cast<std::int64_t>(index) * kPageRows, kPageRows);
    if (!fetched.ok()) {
        // Each visible cell would run into the same fault, so it is told once until a different
        // one or a reload comes.
        if (fetched.fault != lastFault_) {
            lastFault_ = fetched.fault;
            emit const_cast<HistoryModel*>(this)->faultMet(fetched.fault);
        }
        return nullptr;
    }
    if (!fetched.value.keys.empty()) pageEnds_[index] = fetched.value.keys.back();
    pages_.emplace_front(index, std::move(fetched.value));
    while (pages_.size() > kPagesKept) pages_.pop_back();
    return &pages_.front().second;
}

// Relies on expanded_ being walked in ascending order. With base row 2 opened to 3 reads and base
// row 5 to 2, model row 4 is child 1 of base 2. Model row 7 lies before the second header at 5 + 3
// = 8, so it is base row 7 - 3 = 4 with child -1.
void HistoryModel::locate(int row, int& base, int& child) const {
    int offset = 0;
    child = -1;
    for (const auto& [at, reads] : expanded_) {
        const int header = at + offset;
        if (row <= header) break;
        if (row <= header + static_cast<int>(reads.size())) {
            base = at;
            child = row - header - 1;
            return;
        }
        offset += static_cast<int>(reads.size());
    }
    base = row - offset;
}

// The way back from locate(): in the same example base row 4 becomes model row 7. A series' own
// reads lie below its header and are not counted for it, so base row 5 becomes 8.
int HistoryModel::modelRowOf(int base) const {
    int row = base;
    for (const auto& [at, reads] : expanded_) {
        if (at >= base) break;
        row += static_cast<int>(reads.size());
    }
    return row;
}

// A row whose page has not arrived is not taken for a series, so it cannot be opened until then.
bool HistoryModel::isSeriesRow(int row) const {
    int base = 0, child = -1;
    locate(row, base, child);
    if (child >= 0 || !filter_.groupSeries) return false;
    const storage::HistoryRow* r = rowAt(row);
    return r && !r->seriesId.empty();
}

bool HistoryModel::isExpanded(int row) const {
    int base = 0, child = -1;
    locate(row, base, child);
    return child < 0 && expanded_.count(base) > 0;
}

std::string HistoryModel::seriesIdAt(int row) const {
    const storage::HistoryRow* r = rowAt(row);
    return r ? r->seriesId : std::string();
}

// Gives the header's model row for a read below an opened series, and -1 for every other row, the
// header itself included.
int HistoryModel::seriesRowOf(int row) const {
    int base = 0, child = -1;
    locate(row, base, child);
    return child < 0 ? -1 : modelRowOf(base);
}

std::vector<std::string> HistoryModel::idsAt(int row) const {
    std::vector<std::string> ids;
    if (!isSeriesRow(row)) {
        if (const std::string id = idAt(row); !id.empty()) ids.push_back(id);
        return ids;
    }
    int base = 0, child = -1;
    locate(row, base, child);
    // An opened series already has its reads in memory. A closed one is looked up in this PC's
    // archive, whichever source the table shows; if nothing is found there, the id of the row
    // itself is returned.
    if (auto it = expanded_.find(base); it != expanded_.end()) {
        for (const storage::HistoryRow& r : it->second) ids.push_back(r.id);
        return ids;
    }
    storage::HistoryFilter only;
    only.seriesId = seriesIdAt(row);
    const storage::Result<storage::HistoryPage> reads = archive_.history(only, std::nullopt, 0, 100000);
    for (const storage::HistoryRow& r : reads.value.rows) ids.push_back(r.id);
    if (ids.empty()) ids.push_back(idAt(row));
    return ids;
}

void HistoryModel::setExpanded(int row, bool expanded) {
    if (!isSeriesRow(row) || isExpanded(row) == expanded) return;
    int base = 0, child = -1;
    locate(row, base, child);
    if (!expanded) {
        const int n = static_cast<int>(expanded_[base].size());
        // rowCount() includes childRows_, so the count and the map change between begin and end,
        // as Qt requires. With the header at row 2 and 3 reads below it, rows 3 to 5 go.
        if (n > 0) beginRemoveRows({}, row + 1, row + n);
        childRows_ -= n;
        expanded_.erase(base);
        if (n > 0) endRemoveRows();
        return;
    }
    storage::HistoryFilter only;
    only.seriesId = seriesIdAt(row);
    if (showing_ != Showing::Server || !server_) {
        storage::Result<storage::HistoryPage> reads = archive_.history(only, std::nullopt, 0, 100000);
        if (!reads.ok()) {
            lastFault_ = reads.fault;
            emit faultMet(reads.fault);
            return;
        }
        insertChildren(base, std::move(reads.value.rows));
        return;
    }
    // The series stays closed until the answer comes. The base row is captured and not the model
    // row, because another series opened or closed meanwhile shifts the model rows but leaves the
    // base rows of this generation alone.
    server_->page(only, std::nullopt, 0, 100000,
                  [model = QPointer<HistoryModel>(this), generation = generation_,
                   base](const storage::Result<storage::HistoryPage>& reads) {
                      if (!model || generation != model->generation_) return;
                      if (!reads.ok()) return model->serverFailed(reads.fault);
                      std::vector<storage::HistoryRow> rows = reads.value.rows;
                      for (storage::HistoryRow& r : rows) r.waiting = model->waitingOnServer_.count(r.id) > 0;
                      model->insertChildren(base, std::move(rows));
                  });
}

void HistoryModel::insertChildren(int base, std::vector<storage::HistoryRow> reads) {
    // Two requests for one series can both be answered; the second finds it open and is ignored. A
    // series without reads stays closed.
    if (expanded_.count(base) || reads.empty()) return;
    const int row = modelRowOf(base);
    beginInsertRows({}, row + 1, row + static_cast<int>(reads.size()));
    childRows_ += static_cast<std::int64_t>(reads.size());
    expanded_.emplace(base, std::move(reads));
    endInsertRows();
}

// Looks in turn at the opened series' reads, the waiting ones and the pages, and may load a page
// on the way. The pointer is for immediate use: a later page load, a closed series or a reset can
// end it.
const storage::HistoryRow* HistoryModel::rowAt(int modelRow) const {
    if (modelRow < 0 || modelRow >= rowCount()) return nullptr;
    int row = 0, child = -1;
    locate(modelRow, row, child);
    if (child >= 0) return &expanded_.at(row)[static_cast<size_t>(child)];
    if (row < 0 || row >= rows_) return nullptr;
    // The reads only this PC has yet come first.
    const int waiting = static_cast<int>(waiting_.rows.size());
    if (row < waiting) return &waiting_.rows[static_cast<size_t>(row)];
    row -= waiting;
    const storage::HistoryPage* p = page(row / kPageRows);
    const size_t within = static_cast<size_t>(row % kPageRows);
    // A page may hold fewer rows than the count led to expect; the rows beyond it count as not
    // loaded.
    if (!p || within >= p->rows.size()) return nullptr;
    return &p->rows[within];
}

std::string HistoryModel::idAt(int row) const {
    const storage::HistoryRow* r = rowAt(row);
    return r ? r->id : std::string();
}

bool HistoryModel::waitingAt(int row) const {
    const storage::HistoryRow* r = rowAt(row);
    return r && r->waiting;
}

// Searches only what is in memory, and not the reads below opened series. So -1 does not mean that
// the read is missing from the history, and asking never loads a page.
int HistoryModel::rowOf(const std::string& id) const {
    const int waiting = static_cast<int>(waiting_.rows.size());
    for (int i = 0; i < waiting; ++i)
        if (waiting_.rows[static_cast<size_t>(i)].id == id) return modelRowOf(i);
    for (const auto& [index, p] : pages_)
        for (size_t i = 0; i < p.rows.size(); ++i)
            if (p.rows[i].id == id) return modelRowOf(waiting + index * kPageRows + static_cast<int>(i));
    return -1;
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    // The reads of a series are ordinary rows of a flat table, so no row has children in Qt's
    // sense. The sum is held to INT_MAX because Qt counts rows in int.
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::int64_t>(rows_ + childRows_, INT_MAX));
}

int HistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Sorted out before the row is looked up, so that a question about fonts or colours does not
    // load a page.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole && role != IdRole &&
        role != Qt::ToolTipRole)
        return {};
    const storage::HistoryRow* r = rowAt(index.row());
    if (!r) return {};
    if (role == IdRole) return QString::fromStdString(r->id);
    switch (index.column()) {
    case DateColumn: {
        QString label = QString::fromStdString(r->dateLabel).trimmed();
        if (label.isEmpty())
            label = QDateTime::fromMSecsSinceEpoch(storage::toMs(r->arrived)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Sighted users get a triangle for open or closed, a screen reader gets the word instead.
        // These checks look the row up again, but its page is already in front, so r stays valid.
        if (isSeriesRow(index.row())) {
            const bool open = isExpanded(index.row());
            if (role == Qt::AccessibleTextRole)
                return (open ? tr("Series from %1, expanded") : tr("Series from %1, collapsed")).arg(label);
            return (open ? QStringLiteral("\u25BE ") : QStringLiteral("\u25B8 ")) + label;
        }
        if (seriesRowOf(index.row()) >= 0)
            return role == Qt::AccessibleTextRole ? tr("Cycle %1, %2").arg(r->cycle).arg(label)
                                                  : QStringLiteral("    %1 \u00B7 %2").arg(r->cycle).arg(label);
        return label;
    }
    case FilterColumn:
        return r->referenceFilter.empty()
                   ? QString::fromStdString(r->measurementFilter)
                   : QStringLiteral("%1 / %2").arg(QString::fromStdString(r->measurementFilter),
                                                   QString::fromStdString(r->referenceFilter));
    case ShakingColumn: {
        const QString text = shakingText(r->shaking);
        // An empty cell says nothing to a screen reader, so the accessible text puts the absence
        // into words, as further columns below do.
        return text.isEmpty() && role == Qt::AccessibleTextRole ? tr("no shaking") : text;
    }
    case PortColumn:
        return QString::fromStdString(r->port);
    case NoteColumn:
        return QString::fromStdString(r->note);
    case FailedColumn:
        if (isSeriesRow(index.row())) return tr("Series");
        return r->failed ? tr("Failed") : (role == Qt::AccessibleTextRole ? tr("Complete") : QString());
    case PcColumn:
        return QString::fromStdString(r->host);
    case UserColumn:
        return QString::fromStdString(r->login);
    case ReaderColumn:
        return QString::fromStdString(r->readerName);
    case AdapterColumn:
        return QString::fromStdString(r->stableName);
    case ServerColumn:
        // Tested first: a read still waiting is marked so in the server's list and in this PC's
        // alike.
        if (r->waiting) return tr("Waiting here");
        return showing_ == Showing::Server ? (role == Qt::AccessibleTextRole ? tr("On the server") : QString())
                                           : (role == Qt::AccessibleTextRole ? tr("On this PC") : QString());
    }
    return {};
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
    switch (section) {
    case DateColumn: return tr("Date");
    case FilterColumn: return tr("Filters");
    case ShakingColumn: return tr("Shaking");
    case PortColumn: return tr("Port");
    case NoteColumn: return tr("Note");
    case FailedColumn: return tr("Read");
    case PcColumn: return tr("PC");
    case UserColumn: return tr("User");
    case ReaderColumn: return tr("Reader");
    case AdapterColumn: return tr("Adapter");
    case ServerColumn: return tr("Server");
    }
    return {};
}

Qt::ItemFlags HistoryModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == NoteColumn) f |= Qt::ItemIsEditable;
    return f;
}

bool HistoryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != NoteColumn) return false;
    const storage::HistoryRow* r = rowAt(index.row());
    if (!r) return false;
    const std::string note = value.toString().toStdString();
    // Leaving the editor without a change counts as success and writes nothing.
    if (note == r->note) return true;
    const storage::Fault fault = archive_.setNote(r->id, note, std::chrono::system_clock::now());
    if (fault) {
        lastFault_ = fault;
        emit faultMet(fault);
        return false;
    }
    // The archive is written first and the row in memory only after that succeeded, so a failed
    // write leaves the old note on show. Changing it in place spares loading the page again.
    const_cast<storage::HistoryRow*>(r)->note = note;
    emit dataChanged(index, index);
    return true;
}

}  // namespace ui_qt
