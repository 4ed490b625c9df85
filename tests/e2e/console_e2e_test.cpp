// The console of a whole run as an operator keeping logs reads it: no
// "-> DUMPED" for pieces of a reply that are kept, no error line for the
// pseudo-terminal's missing modem lines, and with PLATEREADER_LOG_TIME=1 a
// time stamp at the start of every line.
#include <QRegularExpression>

#include "e2e/fault_tour_fixture.h"

namespace fault_tour {
namespace {

TEST_F(FaultTour, ConsoleOfAMeasurementWithTimeStamps) {
    e2e::Simulator& reader = startReader();
    startProgram({&reader}, {"PLATEREADER_LOG_TIME=1"});
    ASSERT_NO_FATAL_FAILURE(waitForFilters());
    // The read-out comes in many pieces without a carriage return.
    ASSERT_NO_FATAL_FAILURE(measureAndCheck(Choice{"405", "620"}));

    const std::vector<std::string> lines = program().lines();
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (.*)$"));
    bool sawReadOut = false, sawPieceWithoutReturn = false;
    for (const std::string& line : lines) {
        const QRegularExpressionMatch match = stamp.match(QString::fromStdString(line));
        ASSERT_TRUE(match.hasMatch()) << "no time stamp: " << line;
        const std::string text = match.captured(1).toStdString();
        EXPECT_NE(text, "-> DUMPED") << "nothing was dropped\n" << consoleTail();
        EXPECT_EQ(text.find("modem lines"), std::string::npos) << text;
        EXPECT_EQ(text.find("encountered an error"), std::string::npos) << text;
        if (text.rfind("-> ", 0) == 0 && text.find('\r') == std::string::npos) sawPieceWithoutReturn = true;
        if (text == "<-RD") sawReadOut = true;
    }
    EXPECT_TRUE(sawReadOut);
    EXPECT_TRUE(sawPieceWithoutReturn) << "the case needs a reply in pieces";
}

// Without the variable the lines are as they always were.
TEST_F(FaultTour, ConsoleWithoutTimeStamps) {
    e2e::Simulator& reader = startReader();
    startProgram({&reader});
    ASSERT_NO_FATAL_FAILURE(waitForFilters());
    EXPECT_TRUE(program().waitForLine("<-RS", patience(5s)));
    for (const std::string& line : program().lines()) EXPECT_EQ(line.find("modem lines"), std::string::npos) << line;
}

}  // namespace
}  // namespace fault_tour
