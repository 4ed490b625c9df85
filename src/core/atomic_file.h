#pragma once
// The program's one way of writing a file: through a temporary file in the
// target's folder that replaces the target only when everything has been
// written and flushed to the disk. A failure (missing or read-only folder,
// full disk, a name that is a folder) leaves no partial file and any old
// file as it was, and gives the system's reason.
//
// An existing target keeps its permission bits (and, where we may, its
// owner); a new one gets the bits the file-creation mask allows. A symbolic
// link is written through to the file it names and stays a link. A file
// with other hard links is written where it is, so that every name of it
// sees the new content (its room is taken first: on a full volume the old
// content stays). A target that exists and is not a regular file (a folder,
// a device, a pipe) is refused, and so is one we may not write.
#include <optional>
#include <string>
#include <string_view>

#include "core/files.h"

namespace core {

class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();   // removes the temporary file if not committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False with error() set when the temporary file could not be made.
    bool open();
    // Buffered; the first failure is kept and what follows is dropped.
    void write(std::string_view text);
    // Flushes, syncs and puts the new content in place of the target; on
    // failure the temporary file is removed and the target stays as it was.
    ui::FileWrite commit();
    // Removes the temporary file without touching the target.
    void discard();

    // The temporary file's path once open, for writers that write the file
    // by its name (a spreadsheet library, a PDF writer); call
    // releaseDescriptor() first and do not use write() then.
    const std::string& temporaryPath() const { return temporary_; }
    void releaseDescriptor();
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }

private:
    bool flushBuffer();
    void fail(const std::string& what);
    bool copyInPlace();

    std::string path_;        // as given
    std::string target_;      // after following symbolic links
    std::string temporary_;
    std::optional<unsigned> keepMode_;
    bool inPlace_ = false;    // the target has other hard links
    unsigned owner_ = 0;
    unsigned group_ = 0;
    std::string buffer_;
    int fd_ = -1;
    bool committed_ = false;
    std::string error_;
};

// Writes `bytes` as the whole new content of the file at `path`.
ui::FileWrite writeAtomically(const std::string& path, std::string_view bytes);

}  // namespace core
