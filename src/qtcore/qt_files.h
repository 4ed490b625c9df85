#pragma once
// ui::Files over plain system calls (reading, which refuses anything but a
// regular file before it is opened and never waits) and QSaveFile (writing
// through a temporary file in the target's folder that replaces the target
// only when complete, with the old file's permission bits).
#include "core/files.h"

namespace qtcore {

class QtFiles final : public ui::Files {
public:
    ui::FileRead read(const std::string& path, std::size_t limit) override;
    // Refuses an existing target that is not a regular file (after following
    // symbolic links): QSaveFile would replace a device node or a pipe with a
    // regular file. Through a symbolic link the file it points at is written;
    // a file with other hard links is written in place, its room taken first.
    ui::FileWrite writeAtomically(const std::string& path, std::string_view bytes) override;
};

}  // namespace qtcore
