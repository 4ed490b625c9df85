#pragma once
// ui::Files over plain system calls: reading refuses anything but a regular
// file before it is opened and never waits; writing goes through
// core::AtomicFile.
#include "core/files.h"

namespace core {

class SystemFiles final : public ui::Files {
public:
    ui::FileRead read(const std::string& path, std::size_t limit) override;
    ui::FileWrite writeAtomically(const std::string& path, std::string_view bytes) override;
};

}  // namespace core
