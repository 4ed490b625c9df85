#pragma once
// History's "Refused reads…": what the lab's server refused for what it
// holds, set aside in this computer's outbox with the server's reason. The
// chosen ones (all when none is chosen) can be sent again, once the lab
// has changed its rule, or exported.
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "archive_qt/archive_sql.h"
#include "storage/archive_fault.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace archive_qt {
class ArchiveService;
}

namespace ui_qt {

class SetAsideDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetAsideDialog(archive_qt::ArchiveService& archive, QWidget* parent = nullptr);

    QLabel* summary;
    QTableWidget* table;
    QPushButton* sendAgainButton;
    QPushButton* exportButton;
    QPushButton* closeButton;

public slots:
    // Reads the set-aside items again.
    void refresh();
    void sendAgain();
    void exportChosen();

signals:
    // The reads to export, as History's export takes them.
    void exportReads(const QStringList& ids);
    void archiveFault(const storage::Fault& fault);

private:
    // The rows chosen, or every row when none is.
    std::vector<int> chosenRows() const;

    archive_qt::ArchiveService& archive_;
    std::vector<archive_qt::SetAsideItem> items_;
};

}  // namespace ui_qt
