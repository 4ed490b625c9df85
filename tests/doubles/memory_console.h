#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/console.h"

namespace ui_memory {

class MemoryConsole : public ui::Console {
public:
    void line(const std::string& text) override { lines.push_back(text); }

    std::vector<std::string> lines;
};

// Records the exit status instead of ending the process. Unlike the real
// one, exit() returns; a test that must stop the caller there can throw
// from onExit.
class MemoryProcess : public ui::Process {
public:
    void exit(int status) override;

    std::optional<int> exitStatus;
    int exitCount = 0;
    std::function<void(int status)> onExit;
};

}  // namespace ui_memory
