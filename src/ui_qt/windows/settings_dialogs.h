#pragma once
// The settings window's two dialogs: the lab's archive server (the
// environment's choice wins over the operator's) and the reader's adapter
// and name, kept apart from the reader's settings.
#include <functional>

#include "core/reader_memory.h"
#include "core/settings_store.h"

namespace archive_qt {
class ArchiveService;
}

namespace ui_qt {

class SettingsWindow;

// `serverChanged` runs after the operator chose a server or none; without
// `memory` the reader's button opens nothing.
void connectSettingsDialogs(SettingsWindow& window, core::SettingsStore& settings, archive_qt::ArchiveService& archive,
                            core::ReaderMemory* memory, std::function<void()> serverChanged);

}  // namespace ui_qt
