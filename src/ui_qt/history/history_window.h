#pragma once
// The history of archived reads: newest first, filtered by date range,
// filter and text; a read is opened from here (the owner shows it in the
// results window) and its note is edited here.
#include <QWidget>
#include <vector>

#include "storage/archive.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace ui_qt {

class HistoryModel;
class ServerHistory;

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit HistoryWindow(storage::Archive& archive, QWidget* parent = nullptr);

    HistoryModel* model() const { return model_; }
    // The filters as the controls set them.
    storage::HistoryFilter currentFilter() const;

    QCheckBox* fromEnabled;
    QDateEdit* fromDate;
    QCheckBox* untilEnabled;
    QDateEdit* untilDate;
    QComboBox* filterChoice;
    // While a lab's server is chosen: the reads of one PC, user, reader, adapter.
    QComboBox* pcChoice;
    QComboBox* userChoice;
    QComboBox* readerChoice;
    QComboBox* adapterChoice;
    QLabel* serverState;   // "The archive server cannot be reached …"
    QLineEdit* searchText;
    QTableView* table;
    QLabel* countLabel;
    QLabel* pendingLabel;
    QLineEdit* noteEdit;
    QPushButton* saveNoteButton;
    QPushButton* openButton;
    QPushButton* exportButton;
    QPushButton* sendEarlierButton;   // shown while a server is chosen
    QPushButton* setAsideButton;      // the reads the server refused; shown while a server is chosen
    QProgressBar* earlierProgress;    // while earlier reads are sent
    QPushButton* layoutButton;   // historyLayout: apply or change the read's plate layout
    QPushButton* expandButton;   // historyExpand: a series' reads shown or hidden (also Right and Left)
    QPushButton* closeButton;
    // Shown while an export runs: how far it is, and its Cancel.
    QProgressBar* exportProgress;
    QPushButton* cancelExportButton;

public slots:
    // Reads the archive again, keeping the selected read where it can.
    // Opening the window does so too.
    void refresh();
    // A read was archived: shown at once when the window is open.
    void readArchived();
    // "N reads wait to be sent to the server."; hidden at 0.
    void setPendingCount(qint64 waiting);
    // Reads kept in memory because the archive would not take them; told
    // beside the reads waiting for the server.
    void setNotArchivedCount(qint64 kept);
    // Whether a lab's server is chosen: "Send earlier reads" is offered then.
    void setServerChosen(bool chosen);
    // The lab's server to list the reads from (none: this PC's archive);
    // shows its columns and choices. Reads the history again when open.
    void setServerHistory(ServerHistory* server);
    // "Send earlier reads": how many were queued (-1: the server could not
    // be asked) and had been there already; then how many have gone.
    void earlierReadsQueued(qint64 queued, qint64 present);
    void setEarlierProgress(qint64 done, qint64 total);
    void applyFilter();
    void openSelected();
    void exportSelected();
    void saveNote();
    // An export of chosen reads runs elsewhere: its progress and its end.
    void exportStarted(int total);
    void setExportProgress(int done, int total);
    void exportEnded();
    void changeLayoutOfSelected();
    // Shows or hides the reads of the selected series.
    void toggleSeries();

signals:
    void openRead(const QString& id);
    // Open on a series' row: its series window, with every read of it.
    void openSeries(const QString& seriesId);
    // The reads chosen in the list (one or many), newest first, to export.
    void exportReads(const QStringList& ids);
    // "Send earlier reads": every read kept on this computer to the server.
    void sendEarlierReads();
    // The reads the server refused are to be shown.
    void showSetAside();
    // Cancel pressed during an export.
    void cancelExport();
    // The selected read's plate layout is to be applied or changed.
    void changeLayout(const QString& id);
    // A fault met while reading the archive or keeping a note.
    void archiveFault(const storage::Fault& fault);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFilterChoice();
    void fillServerChoices();
    void reloaded();
    void showServerColumns(bool shown);
    void selectionMoved();
    void updateCount();
    void showPending();
    std::string selectedId() const;
    void select(int row);
    // Refreshes after `rounds` turns of the event loop, each past the pause.
    void afterHeldWork(int rounds);

    storage::Archive& archive_;
    HistoryModel* model_;
    QTimer* searchDelay_;
    bool refreshWanted_ = false;
    bool exporting_ = false;
    qint64 waiting_ = 0;
    qint64 notArchived_ = 0;
    std::string keep_;   // the read to select again when the rows come
    ServerHistory* server_ = nullptr;
    std::vector<QWidget*> labChoices_;   // the lab's choices with their labels
};

}  // namespace ui_qt
