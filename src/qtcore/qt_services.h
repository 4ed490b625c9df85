#pragma once
// The small platform services: clipboard, main-loop timers, the blocking
// pause, the clock, console lines and process exit.
#include "core/clipboard.h"
#include "core/console.h"
#include "core/timing.h"

namespace ui_qt {

class QtClipboard : public ui::Clipboard {
public:
    void clear() override;
    void writeText(const std::string& text) override;   // one plain-text item
};

class QtTimers : public ui::Timers {
public:
    void singleShot(std::chrono::milliseconds delay, std::function<void()> action) override;
};

// Holds up the reader dialogue on the main thread for the whole duration,
// while the windows go on painting.
class QtPause : public ui::Pause {
public:
    void pause(std::chrono::microseconds duration) override;
    // Input the window system held during the pauses (a click on Stop,
    // Alt+T) is delivered now; reader data, port events and timers wait.
    void takeInput() override;
};

// Holds up the calling thread and nothing else runs meanwhile: for a
// program without windows to paint.
class BlockingPause : public ui::Pause {
public:
    void pause(std::chrono::microseconds duration) override;
};

class SystemClock : public ui::Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
    std::chrono::steady_clock::time_point steadyNow() const override { return std::chrono::steady_clock::now(); }
};

// Console lines on standard output. With PLATEREADER_LOG_TIME=1 in the
// environment every line starts with the local time to the millisecond,
// "2026-12-18 19:47:33.123 ", for logs kept over a day's runs.
inline constexpr const char* kLogTimeVariable = "PLATEREADER_LOG_TIME";

class StdoutConsole : public ui::Console {
public:
    StdoutConsole();
    explicit StdoutConsole(bool stamped) : stamped_(stamped) {}
    void line(const std::string& text) override;

private:
    bool stamped_ = false;
};

// Flushes standard output, then ends the process with the status.
class ExitProcess : public ui::Process {
public:
    void exit(int status) override;
};

}  // namespace ui_qt
