/*
 * Sends console lines to standard error when verbose, and gathers pointers to HeadlessPlatform's
 * own members in a core::Platform, which must not outlive that object.
 */
#include "cli/headless_platform.h"

#include <iostream>

namespace cli {

void TapConsole::line(const std::string& text) {
    if (verbose) std::cerr << text << std::endl;
}

core::Platform HeadlessPlatform::platform() {
    core::Platform p;
    p.alerts = &alerts;
    p.panels = &panels;
    p.clipboard = &clipboard;
    p.printer = &printer;
    p.timers = &timers;
    p.pause = &pause;
    p.clock = &clock;
    p.console = &console;
    p.process = &process;
    p.files = &files;
    p.readerMemory = &readerMemory;
    return p;
}

}  // namespace cli
