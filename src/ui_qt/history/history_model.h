#pragma once
// The archive's history as a table, newest first. Only the pages near what
// is shown are held: rows are fetched page by page as the view asks for
// them and pages far away are let go, so memory stays flat however far
// the operator scrolls.
#include <QAbstractTableModel>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "storage/archive.h"

namespace ui_qt {

class ServerHistory;

class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The columns after FailedColumn tell where a read comes from; History
    // shows them while a lab's server is chosen.
    enum Column {
        DateColumn,
        FilterColumn,
        ShakingColumn,
        PortColumn,
        NoteColumn,
        FailedColumn,
        PcColumn,
        UserColumn,
        ReaderColumn,
        AdapterColumn,
        ServerColumn,
        ColumnCount
    };
    static constexpr int kPageRows = 200;
    static constexpr size_t kPagesKept = 8;
    // The read's id, under Qt::UserRole on any column.
    static constexpr int IdRole = Qt::UserRole;

    explicit HistoryModel(storage::Archive& archive, QObject* parent = nullptr);

    // The lab's server to list the reads from (none: this PC's archive).
    // Its rows come later: reloaded() tells when they are there.
    void setServer(ServerHistory* server);
    // Whether the rows shown are the server's (false while it cannot be reached).
    bool showsServer() const { return showing_ == Showing::Server; }
    // Whether an answer from the server is awaited.
    bool loading() const { return loading_; }
    // The server's choices of filters, PCs, users, readers and adapters.
    const storage::HistoryChoices& serverChoices() const { return choices_; }
    // Whether the read is still in this PC's outbox.
    bool waitingAt(int row) const;

    // With the filter's groupSeries, a series is one row (its first read):
    // expanded, its reads follow it, newest first.
    bool isSeriesRow(int row) const;
    bool isExpanded(int row) const;
    // The series of the read in that row (a series row or one of its reads); "" for none.
    std::string seriesIdAt(int row) const;
    // Shows or hides the series' reads under its row; from a server they
    // come later (rowsInserted).
    void setExpanded(int row, bool expanded);
    // The row of the series a read of it sits under; -1 for none.
    int seriesRowOf(int row) const;
    // The ids of every read in a series row (the expanded reads, or this
    // PC's archive's), or of the read in any other row.
    std::vector<std::string> idsAt(int row) const;

    // Shows the reads that pass `filter`; the first fault, if any.
    storage::Fault setFilter(const storage::HistoryFilter& filter, bool withChoices = false);
    const storage::HistoryFilter& filter() const { return filter_; }
    // Reads the archive again (after new reads or notes); from a server
    // also the values of its choices, when `withChoices`.
    storage::Fault refresh(bool withChoices = false);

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
    // The rows were read afresh (at once from this PC's archive, when the
    // server answers from the server).
    void reloaded();
    // The server could not be asked: this PC's archive is shown instead.
    void serverUnreachable(const storage::Fault& fault);
    void serverReached();
    // The server's choices came (serverChoices()).
    void choicesChanged();

private:
    enum class Showing { Local, Server };
    const storage::HistoryRow* rowAt(int row) const;
    const storage::HistoryPage* page(int index) const;
    storage::Fault refreshLocal();
    // Model row -> row of the history (base) and place among an expanded
    // series' reads (-1: the row itself).
    void locate(int row, int& base, int& child) const;
    int modelRowOf(int base) const;
    void insertChildren(int base, std::vector<storage::HistoryRow> reads);
    void askServerPage(int index) const;
    void serverFailed(const storage::Fault& fault);

    storage::Archive& archive_;
    storage::HistoryFilter filter_;
    std::int64_t rows_ = 0;
    // Held pages, the most recently used first.
    mutable std::list<std::pair<int, storage::HistoryPage>> pages_;
    // Where each page fetched so far ended: the next page starts there.
    mutable std::map<int, storage::HistoryKey> pageEnds_;
    mutable storage::Fault lastFault_;

    ServerHistory* server_ = nullptr;
    Showing showing_ = Showing::Local;
    bool loading_ = false;
    std::uint64_t generation_ = 0;   // answers to an earlier question are dropped
    std::uint64_t serverEpoch_ = 0;  // and answers of a server no longer used
    storage::HistoryPage waiting_;   // above the server's rows: only here yet
    std::set<std::string> waitingOnServer_;
    storage::HistoryChoices choices_;
    mutable std::set<int> asked_;    // server pages asked for and not yet answered
    std::map<int, std::vector<storage::HistoryRow>> expanded_;   // by the series row's base row
    std::int64_t childRows_ = 0;
};

// "medium, 5 s" in the operator's language; "" without shaking.
QString shakingText(const core::Shaking& shaking);

}  // namespace ui_qt
