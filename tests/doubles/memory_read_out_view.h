#pragma once
#include <vector>

#include "core/read_out_view.h"

namespace ui_memory {

// Keeps every read handed to it.
class MemoryReadOutView : public ui::ReadOutView {
public:
    void showReadOut(const core::ReadOut& read) override { shown.push_back(read); }
    std::vector<core::ReadOut> shown;
};

}  // namespace ui_memory
