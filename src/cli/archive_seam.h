#pragma once
// Where every read-out goes once it has been taken, before it is written
// out: the window's archive (the local file, and the lab's server when one
// is set).
#include <memory>
#include <string>

#include "core/read_out.h"

namespace cli {

class ReadOutArchive {
public:
    virtual ~ReadOutArchive() = default;
    // Stores the read-out (and may set its id); false with a one-line
    // reason when it could not be stored. The read-out is still written out.
    virtual bool store(core::ReadOut& readOut, std::string& error) = 0;
    // Tries once more the reads that could not be stored; a line for those
    // that still are not ("" for none).
    virtual std::string finish() = 0;
};

struct ArchiveOpening {
    std::unique_ptr<ReadOutArchive> archive;   // nothing when it cannot be used
    std::string problem;                       // one line: why not
    std::string note;                          // one line worth telling, e.g. the server is away
};

// Opens the archive before the reader is asked: no folder for it, a file
// that cannot be written, a server address that cannot be used or a server
// that refuses the login give a problem. A server that cannot be reached
// now is no problem: the reads wait in the local file.
ArchiveOpening openArchive();

}  // namespace cli
