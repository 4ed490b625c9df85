#pragma once
// A file written through a temporary file in the target's folder that
// replaces the target only when everything has been written and flushed to
// the disk: a failure (read-only folder, full disk, a name that is a
// folder) leaves no partial file and any old file as it was.
//
// An existing target keeps its permission bits; a symbolic link is written
// through to the file it names. A target that exists and is not a regular
// file (a folder, a device, a pipe) is refused.
#include <optional>
#include <string>

#include "exports/text_sink.h"

namespace exports {

class AtomicFile final : public TextSink {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile() override;   // removes the temporary file if not committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False with error() set when the temporary file could not be made.
    bool open();
    void write(std::string_view text) override;
    // Flushes, syncs and renames over the target; false with error() set
    // (the temporary file is then removed).
    bool commit();
    // Removes the temporary file without touching the target.
    void discard();

    // The temporary file's path once open (for writers that write the file
    // themselves, such as the spreadsheet library); write() must then not be used.
    const std::string& temporaryPath() const { return temporary_; }
    // Closes the descriptor so that another writer can write the temporary
    // file by its name; commit() then syncs the file it finds there.
    void releaseDescriptor();
    const std::string& error() const { return error_; }
    bool failed() const override { return !error_.empty(); }

private:
    bool flushBuffer();
    void fail(const std::string& what);

    std::string path_;        // as given
    std::string target_;      // after following a symbolic link
    std::string temporary_;
    std::optional<unsigned> keepMode_;
    std::string buffer_;
    int fd_ = -1;
    bool committed_ = false;
    std::string error_;
};

}  // namespace exports
