#pragma once
// Where every read-out goes once it has been taken, before it is written
// out: the archive plugs in here. Until then nothing is kept.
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

// The archive the command line uses: none yet.
ReadOutArchive* defaultArchive();

}  // namespace cli
