#pragma once
// Writing and reading one whole read in an archive database; the same for
// the local file and the lab's server.
#include <cstdint>
#include <string>
#include <vector>

#include "core/read_out.h"
#include "archive_qt/archive_database.h"
#include "storage/archive.h"

namespace archive_qt {

struct StoredRead {
    core::ReadOut readOut;
    storage::Provenance provenance;
    std::string note;
};

struct NoteChange {
    std::string id;
    std::string readId;
    std::string note;
    std::int64_t changedMs = 0;
};

// Inside a transaction. On the server a read it already has is left as it
// is (`inserted` false).
storage::Result<bool> insertRead(ArchiveDatabase& db, const StoredRead& read);
storage::Result<StoredRead> selectRead(ArchiveDatabase& db, const std::string& id);

// Inside a transaction: keeps the change and makes it the read's note.
// On the server a change it already has is left as it is.
storage::Fault applyNoteChange(ArchiveDatabase& db, const NoteChange& change);
storage::Result<NoteChange> selectNoteChange(ArchiveDatabase& db, const std::string& id);
// Which of `ids` the table ("reads" or "note_changes") holds.
storage::Result<std::vector<std::string>> idsPresent(ArchiveDatabase& db, const std::vector<std::string>& ids,
                                                     const char* table);
// The read's layout replaced ("" stores NULL); NotFound without such a read.
storage::Fault updateLayout(ArchiveDatabase& db, const std::string& id, const std::string& layout);

}  // namespace archive_qt
