#pragma once
// Which adapter the reader was last found on, and whether the reader is
// pinned to it. Kept apart from the reader's settings and written without
// a word when that fails: it only decides which port is asked first.
#include <string>

namespace core {

class ReaderMemory {
public:
    virtual ~ReaderMemory() = default;
    // The adapter's identity (its stable name, else its path), or "".
    virtual std::string adapter() const = 0;
    // Pinned: only that adapter is probed; otherwise it is probed first.
    virtual bool pinned() const = 0;
    virtual void remember(const std::string& adapter) = 0;
    virtual void setPinned(bool pinned) = 0;
    // The name a user gives the reader ("Reader 2, room 114"), kept with every read.
    virtual std::string name() const = 0;
    virtual void setName(const std::string& name) = 0;
};

}  // namespace core
