#pragma once
// "Archive server…": where the lab's shared PostgreSQL server is. Only
// host, port, database and user are kept; the password stays with libpq
// (~/.pgpass or PGPASSWORD).
#include <QDialog>
#include <optional>

#include "core/settings_store.h"
#include "storage/server_address.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ui_qt {

class ArchiveServerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ArchiveServerDialog(core::SettingsStore& settings, QWidget* parent = nullptr);

    // What the fields say; nothing when the host is empty (local only).
    std::optional<storage::ServerAddress> address() const;
    void setAddress(const std::optional<storage::ServerAddress>& address);

    QLineEdit* host;
    QSpinBox* port;
    QLineEdit* database;
    QLineEdit* user;
    QLabel* problem;
    QLabel* environmentNote;
    QPushButton* saveButton;
    QPushButton* cancelButton;

    void accept() override;

signals:
    // Saved: the program should send to this server from now on.
    void serverChosen(const std::optional<storage::ServerAddress>& address);

private:
    core::SettingsStore& settings_;
};

}  // namespace ui_qt
