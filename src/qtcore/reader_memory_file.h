#pragma once
// The reader's adapter as remembered between runs, in
// $XDG_CONFIG_HOME/PlateReader/Reader.conf beside the reader's settings.
// A file that cannot be written costs only the order of the next search,
// so nothing is said about it.
#include <QSettings>

#include "core/reader_memory.h"

namespace qtcore {

class ReaderMemoryFile final : public core::ReaderMemory {
public:
    ReaderMemoryFile();
    std::string adapter() const override;
    bool pinned() const override;
    void remember(const std::string& adapter) override;
    void setPinned(bool pinned) override;
    std::string name() const override;
    void setName(const std::string& name) override;

private:
    mutable QSettings settings_;
};

}  // namespace qtcore
