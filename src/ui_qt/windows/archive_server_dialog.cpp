/*
 * Edits the address of the archive server and writes it to the settings store. The constructor
 * builds the fields and fills them through setAddress from the stored address; address() turns
 * them back into a value, with an empty host meaning that no server is used. Saving runs accept(),
 * which checks the address, stores it, announces it with serverChosen and then closes the dialog.
 * The store is held by reference and must outlive the dialog.
 */
#include "ui_qt/windows/archive_server_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

ArchiveServerDialog::ArchiveServerDialog(core::SettingsStore& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("ArchiveServerDialog"));
    setWindowTitle(tr("Archive Server"));

    host = named(new QLineEdit(this), "archiveServerHost", tr("Host"));
    host->setPlaceholderText(tr("Empty: keep reads on this computer only"));
    port = named(new QSpinBox(this), "archiveServerPort", tr("Port"));
    port->setRange(1, 65535);
    port->setValue(storage::kDefaultServerPort);
    database = named(new QLineEdit(this), "archiveServerDatabase", tr("Database"));
    user = named(new QLineEdit(this), "archiveServerUser", tr("User"));

    auto* passwordNote = new QLabel(tr("The password is not kept here: it is read from ~/.pgpass "
                                       "(or PGPASSWORD / PGPASSFILE)."),
                                    this);
    passwordNote->setObjectName(QStringLiteral("archiveServerPasswordNote"));
    passwordNote->setWordWrap(true);
    dim(passwordNote);
    environmentNote = named(new QLabel(this), "archiveServerEnvironment", QString());
    environmentNote->setWordWrap(true);
    // This asks whether the variable exists, so one set to an empty value counts too. It is looked
    // up once, here; a change made while the dialog exists does not alter the note.
    if (qEnvironmentVariableIsSet(storage::kServerEnvironment)) {
        environmentNote->setText(tr("%1 is set: it is used in place of these settings.")
                                     .arg(QLatin1String(storage::kServerEnvironment)));
        environmentNote->setAccessibleName(environmentNote->text());
    } else {
        environmentNote->hide();
    }
    problem = named(new QLabel(this), "archiveServerProblem", QString());
    problem->setWordWrap(true);
    problem->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    saveButton = buttons->button(QDialogButtonBox::Save);
    saveButton->setObjectName(QStringLiteral("archiveServerSave"));
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    cancelButton->setObjectName(QStringLiteral("archiveServerCancel"));
    for (QPushButton* b : {saveButton, cancelButton}) nameAfterLabel(b);
    // accept() is virtual, so this connection reaches the override below with its check and does
    // not close the dialog directly.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(tr("&Host:"), host);
    form->addRow(tr("&Port:"), port);
    form->addRow(tr("&Database:"), database);
    form->addRow(tr("&User:"), user);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(passwordNote);
    layout->addWidget(environmentNote);
    layout->addWidget(problem);
    layout->addWidget(buttons);

    // Comes last because setAddress writes to the four fields and hides the problem label, all of
    // which must have been created.
    setAddress(storage::loadServerAddress(settings_));
}

std::optional<storage::ServerAddress> ArchiveServerDialog::address() const {
    storage::ServerAddress a;
    a.host = host->text().trimmed().toStdString();
    // A host of blanks alone is trimmed to empty and counts as no server; whatever the other
    // fields hold is then dropped. The port needs no check here, since the spin box keeps it
    // within 1 to 65535.
    if (a.host.empty()) return std::nullopt;
    a.port = port->value();
    a.database = database->text().trimmed().toStdString();
    a.user = user->text().trimmed().toStdString();
    return a;
}

void ArchiveServerDialog::setAddress(const std::optional<storage::ServerAddress>& a) {
    host->setText(a ? QString::fromStdString(a->host) : QString());
    // The spin box clamps what it is given: a stored port of 0 would appear as 1.
    port->setValue(a ? a->port : storage::kDefaultServerPort);
    database->setText(a ? QString::fromStdString(a->database) : QString());
    user->setText(a ? QString::fromStdString(a->user) : QString());
    problem->hide();
}

// A refused address returns before QDialog::accept, so the dialog stays open with the entries as
// typed, and nothing is saved or emitted. With an empty host there is no address to check, and
// saving goes ahead.
void ArchiveServerDialog::accept() {
    const std::optional<storage::ServerAddress> a = address();
    if (a) {
        const std::string why = storage::addressProblem(*a);
        if (!why.empty()) {
            problem->setText(QString::fromStdString(why));
            problem->setAccessibleName(problem->text());
            problem->show();
            return;
        }
    }
    // No server is stored as a default-constructed address, which replaces the earlier one. Saving
    // precedes the signal, so a receiver that reads the settings again finds the new address.
    storage::saveServerAddress(settings_, a.value_or(storage::ServerAddress{}));
    emit serverChosen(a);
    QDialog::accept();
}

}  // namespace ui_qt
