/*
 * Connects two buttons of the settings window to modal dialogs, each built afresh per click and
 * gone when it closes. The handlers keep pointers to the settings, archive and memory, which must
 * therefore outlive the buttons.
 */
#include "ui_qt/windows/settings_dialogs.h"

#include <QPushButton>
#include <optional>

#include "archive_qt/archive_service.h"
#include "qtcore/modal_gate.h"
#include "ui_qt/windows/archive_server_dialog.h"
#include "ui_qt/windows/reader_dialog.h"
#include "ui_qt/windows/settings_window.h"

namespace ui_qt {

void connectSettingsDialogs(SettingsWindow& window, core::SettingsStore& settings, archive_qt::ArchiveService& archive,
                            core::ReaderMemory* memory, std::function<void()> serverChanged) {
    SettingsWindow* parent = &window;
    if (QPushButton* button = window.archiveServer)
        QObject::connect(button, &QPushButton::clicked, button,
                         [settings = &settings, archive = &archive, parent, serverChanged] {
            ArchiveServerDialog dialog(*settings, parent);
            QObject::connect(&dialog, &ArchiveServerDialog::serverChosen, &dialog,
                             [archive, serverChanged](const std::optional<storage::ServerAddress>& address) {
                                 // A non-empty environment variable keeps the archive on its
                                 // present server; the callback below still runs.
                                 if (qEnvironmentVariableIsEmpty("PLATEREADER_ARCHIVE_SERVER"))
                                     archive->setServer(address);
                                 if (serverChanged) serverChanged();
                             });
            // Held for as long as exec() runs its nested event loop, and released on return.
            const qtcore::ModalGate::Scope held;
            dialog.exec();
        });

    // Without a reader memory the button is left unconnected.
    if (QPushButton* button = window.readerAdapter; button && memory)
        QObject::connect(button, &QPushButton::clicked, button, [memory, parent] {
            ReaderDialog dialog(*memory, parent);
            const qtcore::ModalGate::Scope held;
            dialog.exec();
        });
}

}  // namespace ui_qt
