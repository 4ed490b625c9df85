#pragma once
// The archive's history as a table, newest first. Only the pages near what
// is shown are held: rows are fetched page by page as the view asks for
// them and pages far away are let go, so memory stays flat however far
// the operator scrolls.
#include <QAbstractTableModel>
#include <list>
#include <map>
#include <optional>
#include <vector>

#include "storage/archive.h"

namespace ui_qt {

class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { DateColumn, FilterColumn, ShakingColumn, PortColumn, NoteColumn, FailedColumn, ColumnCount };
    static constexpr int kPageRows = 200;
    static constexpr size_t kPagesKept = 8;
    // The read's id, under Qt::UserRole on any column.
    static constexpr int IdRole = Qt::UserRole;

    explicit HistoryModel(storage::Archive& archive, QObject* parent = nullptr);

    // Shows the reads that pass `filter`; the first fault, if any.
    storage::Fault setFilter(const storage::HistoryFilter& filter);
    const storage::HistoryFilter& filter() const { return filter_; }
    // Reads the archive again (after new reads or notes).
    storage::Fault refresh();

    std::string idAt(int row) const;
    // The row of `id` among the pages held; -1 when not held.
    int rowOf(const std::string& id) const;
    // The last fault met while fetching rows.
    const storage::Fault& lastFault() const { return lastFault_; }
    size_t pagesHeld() const { return pages_.size(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Editing the note column keeps the new note in the archive.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void faultMet(const storage::Fault& fault);

private:
    const storage::HistoryRow* rowAt(int row) const;
    const storage::HistoryPage* page(int index) const;

    storage::Archive& archive_;
    storage::HistoryFilter filter_;
    std::int64_t rows_ = 0;
    // Held pages, the most recently used first.
    mutable std::list<std::pair<int, storage::HistoryPage>> pages_;
    // Where each page fetched so far ended: the next page starts there.
    mutable std::map<int, storage::HistoryKey> pageEnds_;
    mutable storage::Fault lastFault_;
};

// "medium, 5 s" in the operator's language; "" without shaking.
QString shakingText(const core::Shaking& shaking);

}  // namespace ui_qt
