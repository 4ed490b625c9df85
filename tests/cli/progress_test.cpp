// Progress on standard error: the bar on a terminal, plain lines otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "cli/progress.h"

namespace {
// An in-memory stream that a test hands to Progress and then reads back. data and size stand
// before file because members are initialised in order: declared after it, they would overwrite
// what open_memstream stored. The destructor frees the buffer but does not close the stream, so
// each test calls fclose itself.
struct Captured {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&data, &size);
    ~Captured() { std::free(data); }
    std::string text() {
        // open_memstream brings data and size up to date only on a flush or a close.
        std::fflush(file);
        return std::string(data, size);
    }
};
}  // namespace

TEST(Progress, LinesNameEachStepOnce) {
    Captured out;
    cli::Progress progress(cli::Progress::Style::Lines, out.file);
    progress.step(cli::stepName("...init Plate..."));
    progress.step(cli::stepName("...init Plate..."));
    progress.step(cli::stepName("..checking filters.."));
    // An empty step, a tick and the end add no output in this style.
    progress.step("");
    progress.tick();
    progress.end();
    EXPECT_EQ(out.text(), "platereader-cli: init Plate\nplatereader-cli: checking filters\n");
    std::fclose(out.file);
}

TEST(Progress, BarShowsTheStepAndTheTimeLeftAndIsClearedAtTheEnd) {
    Captured out;
    cli::Progress progress(cli::Progress::Style::Bar, out.file);
    progress.begin(std::chrono::seconds(10));
    progress.step("measuring");
    const std::string bar = out.text();
    // Only the fixed start is compared, because the seconds left depend on the clock.
    EXPECT_EQ(bar.rfind("\r\033[K[------------------------] measuring  about ", 0), 0u) << bar;
    EXPECT_NE(bar.find(" s left"), std::string::npos) << bar;
    progress.message("Error 42: Motor position lost.");
    progress.end();
    const std::string all = out.text();
    EXPECT_NE(all.find("\r\033[Kplatereader-cli: Error 42: Motor position lost.\n"), std::string::npos) << all;
    // These four characters are carriage return, escape, [ and K, which erase the bar's line.
    EXPECT_EQ(all.substr(all.size() - 4), "\r\033[K");
    std::fclose(out.file);
}

TEST(Progress, QuietShowsOnlyMessages) {
    Captured out;
    cli::Progress progress(cli::Progress::Style::Quiet, out.file);
    progress.step("measuring");
    progress.message("No Reader found");
    progress.end();
    EXPECT_EQ(out.text(), "platereader-cli: No Reader found\n");
    std::fclose(out.file);
}
