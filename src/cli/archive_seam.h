#pragma once
// Where every read-out goes once it has been taken, before it is written
// out: the archive plugs in here. Until then nothing is kept.
#include <memory>
#include <string>

#include "core/read_out.h"

namespace cli {

class ReadOutArchive {
public:
    virtual ~ReadOutArchive() = default;
    // Stores the read-out (and may set its id); false with a reason when it
    // could not be stored. The read-out is still written out.
    virtual bool store(core::ReadOut& readOut, std::string& error) = 0;
};

// The archive the command line uses: the window's (the local file, and the
// lab's server when one is set).
std::unique_ptr<ReadOutArchive> openArchive();

}  // namespace cli
