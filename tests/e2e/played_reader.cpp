/*
 * Puts the program on a pseudo-terminal, answers its probe and lets a test wait for commands and
 * write replies; each wait consumes what was seen up to its match, so waits must follow the order
 * of the commands.
 */
#include "e2e/played_reader.h"

#include "support/qt_events.h"

namespace fault_tour {

void PlayedReader::SetUp() {
    ASSERT_TRUE(reader.isOpen());
    ASSERT_TRUE(reader.linkAt(path("reader")));
    e2e::Application::Options options;
    options.ports << QString::fromStdString(path("reader"));
    options.programPrefix = qEnvironmentVariable("PLATEREADER_E2E_PREFIX").split(' ', Qt::SkipEmptyParts);
    program_ = std::make_unique<e2e::Application>(options);
    ASSERT_TRUE(waitForText("RS\r"));
    ASSERT_TRUE(reader.write("RSer00\r"));
}

bool PlayedReader::waitForText(const std::string& text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + patience(limit);
    while (std::chrono::steady_clock::now() < end) {
        if (const size_t at = seen_.find(text); at != std::string::npos) {
            // What came after the match stays for the next wait: with "RLsf6\rYI\r" seen, waiting
            // for the first leaves "YI\r".
            seen_.erase(0, at + text.size());
            return true;
        }
        testing_support::processEventsFor(10ms);
        seen_ += reader.readFor(20ms);
    }
    return false;
}

void PlayedReader::answerFilters(const std::vector<std::string>& pieces) {
    ASSERT_TRUE(waitForText("RLsf6\r"));
    ASSERT_TRUE(program().waitForAnswer("text InitInfo", "", patience(10s)));
    for (const std::string& piece : pieces) {
        ASSERT_TRUE(reader.write(piece));
        // Each piece must be read before the next is written, or the two could merge and the cut
        // between them would go untested.
        ASSERT_TRUE(reader.waitUntilRead(patience(10s)));
    }
}

}  // namespace fault_tour
