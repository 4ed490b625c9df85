#pragma once
// Progress on standard error: a bar with the step and the time left when
// standard error is a terminal, one plain line per step otherwise.
#include <chrono>
#include <cstdio>
#include <string>

namespace cli {

class Progress {
public:
    enum class Style { Quiet, Lines, Bar };
    Progress(Style style, std::FILE* out = stderr) : style_(style), out_(out) {}

    static Style styleFor(bool quiet, int fd);

    // A run expected to take `expected` starts now.
    void begin(std::chrono::milliseconds expected);
    void step(const std::string& text);
    // What is left of the run is expected to take `left` from now.
    void expectLeft(std::chrono::milliseconds left);
    // Redraws the bar (the time left moves on).
    void tick();
    // Clears the bar; the next output starts on a fresh line.
    void end();
    // A message that must be seen even with --quiet (errors).
    void message(const std::string& text);

private:
    void draw();

    Style style_;
    std::FILE* out_;
    std::string step_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::milliseconds expected_{0};
    bool drawn_ = false;
};

// "...measuring..." gives "measuring".
std::string stepName(const std::string& status);

}  // namespace cli
