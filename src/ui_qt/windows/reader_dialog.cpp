/*
 * Edits the pinned flag and the name in a core::ReaderMemory that the dialog holds by reference,
 * so the memory must outlive it. The constructor fills the widgets from the memory, and nothing is
 * written back while the operator edits. Save goes through accept, which stores both values;
 * Cancel goes through reject and leaves the memory as it was.
 */
#include "ui_qt/windows/reader_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

ReaderDialog::ReaderDialog(core::ReaderMemory& memory, QWidget* parent) : QDialog(parent), memory_(memory) {
    setObjectName(QStringLiteral("readerDialog"));
    setWindowTitle(tr("Reader adapter"));
    const QString found = QString::fromStdString(memory.adapter());
    adapter = named(new QLabel(found.isEmpty() ? tr("Not found yet") : found, this), "readerAdapter", tr("Adapter"));
    adapter->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    pinned = new QCheckBox(tr("&Only this adapter"), this);
    pinned->setObjectName(QStringLiteral("readerPinned"));
    pinned->setToolTip(tr("At the next start only this adapter is asked for the reader; otherwise it is asked first"));
    nameAfterLabel(pinned);
    pinned->setChecked(memory.pinned());
    // Without a known adapter there is nothing to pin, though the box still shows the stored flag.
    pinned->setEnabled(!found.isEmpty());
    name = named(new QLineEdit(QString::fromStdString(memory.name()), this), "readerName", tr("Name"));
    name->setPlaceholderText(tr("e.g. Reader 2, room 114"));
    auto* adapterLabel = new QLabel(tr("Adapter:"), this);
    auto* nameLabel = new QLabel(tr("&Name:"), this);
    // The buddy lets the label's mnemonic move the focus to the field.
    nameLabel->setBuddy(name);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    saveButton = buttons->button(QDialogButtonBox::Save);
    saveButton->setObjectName(QStringLiteral("readerSave"));
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    cancelButton->setObjectName(QStringLiteral("readerCancel"));
    for (QPushButton* b : {saveButton, cancelButton}) nameAfterLabel(b);
    // accept is virtual, so Save reaches the override below.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(adapterLabel, adapter);
    form->addRow(QString(), pinned);
    form->addRow(nameLabel, name);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTabOrder(pinned, name);
    setTabOrder(name, saveButton);
    setTabOrder(saveButton, cancelButton);
}

void ReaderDialog::accept() {
    // A disabled box stores false even if it is ticked, so no pin is saved without an adapter.
    memory_.setPinned(pinned->isEnabled() && pinned->isChecked());
    // A name of spaces alone is stored as empty.
    memory_.setName(name->text().trimmed().toStdString());
    // Comes last, so the memory is up to date when accepted and finished are emitted.
    QDialog::accept();
}

}  // namespace ui_qt
