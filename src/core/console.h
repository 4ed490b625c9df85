#pragma once
#include <string>

namespace ui {

// Diagnostic lines on standard output, one per call, no level or time stamp.
class Console {
public:
    virtual ~Console() = default;
    virtual void line(const std::string& text) = 0;
};

// Ends the process. In tests it only records the status.
class Process {
public:
    virtual ~Process() = default;
    virtual void exit(int status) = 0;
};

}  // namespace ui
