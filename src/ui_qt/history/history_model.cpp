#include "ui_qt/history/history_model.h"

#include <QDateTime>

#include "qtcore/core_texts.h"

namespace ui_qt {

QString shakingText(const core::Shaking& shaking) { return qtcore::shakingInWords(shaking.mode, shaking.seconds, {}); }

HistoryModel::HistoryModel(storage::Archive& archive, QObject* parent) : QAbstractTableModel(parent), archive_(archive) {}

storage::Fault HistoryModel::setFilter(const storage::HistoryFilter& filter) {
    filter_ = filter;
    return refresh();
}

storage::Fault HistoryModel::refresh() {
    beginResetModel();
    pages_.clear();
    pageEnds_.clear();
    lastFault_ = {};
    const storage::Result<std::int64_t> count = archive_.count(filter_);
    rows_ = count.ok() ? count.value : 0;
    endResetModel();
    if (!count.ok()) {
        lastFault_ = count.fault;
        emit faultMet(count.fault);
    }
    return count.fault;
}

const storage::HistoryPage* HistoryModel::page(int index) const {
    for (auto it = pages_.begin(); it != pages_.end(); ++it) {
        if (it->first != index) continue;
        if (it != pages_.begin()) pages_.splice(pages_.begin(), pages_, it);
        return &pages_.front().second;
    }
    // Next to a page seen before, the page starts after its last key: no
    // rows are skipped one by one.
    std::optional<storage::HistoryKey> after;
    if (auto end = pageEnds_.find(index - 1); end != pageEnds_.end()) after = end->second;
    storage::Result<storage::HistoryPage> fetched =
        archive_.history(filter_, after, static_cast<std::int64_t>(index) * kPageRows, kPageRows);
    if (!fetched.ok()) {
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

const storage::HistoryRow* HistoryModel::rowAt(int row) const {
    if (row < 0 || row >= rows_) return nullptr;
    const storage::HistoryPage* p = page(row / kPageRows);
    const size_t within = static_cast<size_t>(row % kPageRows);
    if (!p || within >= p->rows.size()) return nullptr;
    return &p->rows[within];
}

std::string HistoryModel::idAt(int row) const {
    const storage::HistoryRow* r = rowAt(row);
    return r ? r->id : std::string();
}

int HistoryModel::rowOf(const std::string& id) const {
    for (const auto& [index, p] : pages_)
        for (size_t i = 0; i < p.rows.size(); ++i)
            if (p.rows[i].id == id) return index * kPageRows + static_cast<int>(i);
    return -1;
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::int64_t>(rows_, INT_MAX));
}

int HistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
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
        return label;
    }
    case FilterColumn:
        return r->referenceFilter.empty()
                   ? QString::fromStdString(r->measurementFilter)
                   : QStringLiteral("%1 / %2").arg(QString::fromStdString(r->measurementFilter),
                                                   QString::fromStdString(r->referenceFilter));
    case ShakingColumn: {
        const QString text = shakingText(r->shaking);
        return text.isEmpty() && role == Qt::AccessibleTextRole ? tr("no shaking") : text;
    }
    case PortColumn:
        return QString::fromStdString(r->port);
    case NoteColumn:
        return QString::fromStdString(r->note);
    case FailedColumn:
        return r->failed ? tr("Failed") : (role == Qt::AccessibleTextRole ? tr("Complete") : QString());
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
    if (note == r->note) return true;
    const storage::Fault fault = archive_.setNote(r->id, note, std::chrono::system_clock::now());
    if (fault) {
        lastFault_ = fault;
        emit faultMet(fault);
        return false;
    }
    const_cast<storage::HistoryRow*>(r)->note = note;
    emit dataChanged(index, index);
    return true;
}

}  // namespace ui_qt
