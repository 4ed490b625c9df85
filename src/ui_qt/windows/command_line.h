#pragma once
// The program's command line: --help and --version are answered before any
// display, session bus or port is touched; anything else it does not know is
// refused with a one-line message.
#include <optional>

namespace ui_qt {

// Call first thing in main(). Returns the exit status when the program
// should end now (help or version printed, or a bad argument), nothing when
// it should start. Runs on a short-lived QCoreApplication: no display needed.
std::optional<int> answerCommandLine(int argc, char** argv);

// Call once the QApplication exists (it has taken its own switches such as
// -platform out of the arguments): refuses what is left over.
std::optional<int> refuseUnknownArguments();

}  // namespace ui_qt
