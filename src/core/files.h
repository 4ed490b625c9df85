#pragma once
// Whole-file reading and atomic writing, with the system's reason on failure.
#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

struct FileRead {
    bool ok = false;
    std::string bytes;   // the content (at most limit + 1 bytes, see read)
    std::string error;   // the system's reason when !ok
};

struct FileWrite {
    bool ok = false;
    std::string error;   // the system's reason when !ok
};

class Files {
public:
    virtual ~Files() = default;
    // Reads the whole file. A file longer than `limit` yields only its first
    // limit + 1 bytes, enough to tell that it is too long without reading it all.
    virtual FileRead read(const std::string& path, std::size_t limit) = 0;
    // Replaces the file at `path` with `bytes` once they are completely
    // written; on failure an existing file stays as it was.
    virtual FileWrite writeAtomically(const std::string& path, std::string_view bytes) = 0;
};

}  // namespace ui
