#pragma once
// Writing an export: the bytes go to a new temporary file beside the target,
// which replaces the target only once everything is written and on disk. On
// any failure the target stays as it was and the temporary file is removed.
#include <functional>
#include <string>

#include "series/series_csv.h"

namespace series {

struct WriteResult {
    bool ok = false;
    std::string error;   // the system's reason when !ok
};

// Streams what `produce` hands its sink into the file at `path`. A target
// that exists and is not a regular file (a folder, a device) is refused; a
// symbolic link is followed to the file it names.
WriteResult writeFileAtomically(const std::string& path, const std::function<void(const Sink&)>& produce);

// The temporary file beside `path` for a writer that names its own file
// (created empty, readable by the owner as a new file would be, or with the
// target's permissions when it exists). "" and `error` set on failure.
struct TemporaryFile {
    std::string path;     // the temporary file
    std::string target;   // the file it is to replace (links resolved)
    std::string error;
};
TemporaryFile makeTemporaryBeside(const std::string& path);
// Syncs the temporary file and renames it onto its target; removes it on failure.
WriteResult commitTemporary(const TemporaryFile& file);
void discardTemporary(const TemporaryFile& file);

}  // namespace series
