#pragma once
// The history of archived reads: newest first, filtered by date range,
// filter and text; a read is opened from here (the owner shows it in the
// results window) and its note is edited here.
#include <QWidget>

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
    QLineEdit* searchText;
    QTableView* table;
    QLabel* countLabel;
    QLabel* pendingLabel;
    QLineEdit* noteEdit;
    QPushButton* saveNoteButton;
    QPushButton* openButton;
    QPushButton* exportButton;
    QPushButton* sendEarlierButton;   // shown while a server is chosen
    QPushButton* layoutButton;   // historyLayout: apply or change the read's plate layout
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
    // Whether a lab's server is chosen: "Send earlier reads" is offered then.
    void setServerChosen(bool chosen);
    void applyFilter();
    void openSelected();
    void exportSelected();
    void saveNote();
    // An export of chosen reads runs elsewhere: its progress and its end.
    void exportStarted(int total);
    void setExportProgress(int done, int total);
    void exportEnded();
    void changeLayoutOfSelected();

signals:
    void openRead(const QString& id);
    // The reads chosen in the list (one or many), newest first, to export.
    void exportReads(const QStringList& ids);
    // "Send earlier reads": every read kept on this computer to the server.
    void sendEarlierReads();
    // Cancel pressed during an export.
    void cancelExport();
    // The selected read's plate layout is to be applied or changed.
    void changeLayout(const QString& id);
    // A fault met while reading the archive or keeping a note.
    void archiveFault(const storage::Fault& fault);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillFilterChoice();
    void selectionMoved();
    void updateCount();
    std::string selectedId() const;
    void select(int row);
    // Refreshes after `rounds` turns of the event loop, each past the pause.
    void afterHeldWork(int rounds);

    storage::Archive& archive_;
    HistoryModel* model_;
    QTimer* searchDelay_;
    bool refreshWanted_ = false;
    bool exporting_ = false;
};

}  // namespace ui_qt
