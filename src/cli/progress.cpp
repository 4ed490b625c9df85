/*
 * Shows how far a run has come, as a redrawn bar, as plain lines or not at all, depending on the
 * style. The clock and the expected length feed the bar, which is drawn again on a new step and on
 * each tick. drawn_ records that a bar stands on the current line, so that it is erased before
 * other text goes out.
 */
#include "cli/progress.h"

#include <algorithm>
#include <unistd.h>

namespace cli {

Progress::Style Progress::styleFor(bool quiet, int fd) {
    if (quiet) return Style::Quiet;
    return ::isatty(fd) ? Style::Bar : Style::Lines;
}

std::string stepName(const std::string& status) {
    const size_t a = status.find_first_not_of(". ");
    if (a == std::string::npos) return {};
    return status.substr(a, status.find_last_not_of(". ") - a + 1);
}

void Progress::begin(std::chrono::milliseconds expected) {
    start_ = std::chrono::steady_clock::now();
    expected_ = expected;
}

void Progress::expectLeft(std::chrono::milliseconds left) {
    // expected_ counts from start_, so the time already gone is added: 10 s into the run with 5 s
    // left makes 15 s.
    expected_ = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_) + left;
}

void Progress::step(const std::string& text) {
    // A status reported again and again gives one line, not many.
    if (text.empty() || text == step_) return;
    step_ = text;
    if (style_ == Style::Lines) {
        std::fprintf(out_, "platereader-cli: %s\n", text.c_str());
        std::fflush(out_);
    } else if (style_ == Style::Bar) {
        draw();
    }
}

void Progress::tick() {
    if (style_ == Style::Bar && !step_.empty()) draw();
}

void Progress::draw() {
    using namespace std::chrono;
    const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start_);
    constexpr int kWidth = 24;
    int filled = 0;
    std::string left;
    if (expected_.count() > 0) {
        // The cap keeps an overdue run from showing a full bar: 0.99 * 24 is cut to 23 of 24
        // marks.
        const double part = std::min(0.99, double(elapsed.count()) / double(expected_.count()));
        filled = static_cast<int>(part * kWidth);
        // Part seconds round up and an overdue run stays at 1: 4500 ms left gives 4 + 1 = 5.
        const long seconds = std::max<long>(1, static_cast<long>((expected_ - elapsed).count() / 1000 + 1));
        left = "  about " + std::to_string(seconds) + " s left";
    }
    const std::string bar = std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(kWidth - filled), '-');
    std::fprintf(out_, "\r\033[K[%s] %s%s", bar.c_str(), step_.c_str(), left.c_str());
    std::fflush(out_);
    drawn_ = true;
}

void Progress::end() {
    if (drawn_) std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
    drawn_ = false;
    step_.clear();
}

void Progress::message(const std::string& text) {
    if (drawn_) std::fprintf(out_, "\r\033[K");
    std::fprintf(out_, "platereader-cli: %s\n", text.c_str());
    std::fflush(out_);
    // The message took the bar's line, so the bar is drawn anew below it.
    if (drawn_) draw();
}

}  // namespace cli
