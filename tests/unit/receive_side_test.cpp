/*
 * Feeds chunks of received text into a reply buffer and checks what is kept, logged and handed on.
 * Replies end in a carriage return; complete ones wait in the buffer until they are taken out, and
 * the unfinished rest stays for the next chunk. Text after the last carriage return is limited in
 * size, and both this limit and the log cut respect UTF-8 character borders. The buffer belongs to
 * the caller and carries the state from one chunk to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "link/receive_side.h"
#include "core/utf8.h"

namespace {
// Records the console lines in order, so that tests can also show that nothing was logged.
struct Lines : ui::Console {
    std::vector<std::string> lines;
    void line(const std::string& text) override { lines.push_back(text); }
};
}  // namespace

using serial::ReceiveOutcome;
using serial::receiveChunk;

TEST(ReceiveSide, PiecesWithoutCarriageReturnAreHeld) {
    Lines console;
    std::string buffer;
    EXPECT_EQ(receiveChunk(buffer, "RSer0", console), ReceiveOutcome::Held);
    EXPECT_EQ(receiveChunk(buffer, "0", console), ReceiveOutcome::Held);
    // The carriage return may come alone; it completes the text held from the two chunks before.
    EXPECT_EQ(receiveChunk(buffer, "\r", console), ReceiveOutcome::Complete);
    EXPECT_EQ(buffer, "RSer00\r");
    // Nothing was dropped, so nothing says so.
    EXPECT_EQ(console.lines, (std::vector<std::string>{"-> RSer0", "-> 0", "-> \r"}));
}

TEST(ReceiveSide, AppendsToWhatAFaultLeft) {
    Lines console;
    // A complete reply that nobody has taken yet must survive the next chunk, so new text is
    // appended and never replaces it.
    std::string buffer = "YIer42\r";
    EXPECT_EQ(receiveChunk(buffer, "PIer00\r", console), ReceiveOutcome::Complete);
    EXPECT_EQ(buffer, "YIer42\rPIer00\r");
}

TEST(ReceiveSide, InvalidUtf8IsDroppedSilently) {
    Lines console;
    std::string buffer = "RNer00 12";
    // C3 opens a two-byte character, but 28 cannot continue one. The whole chunk is refused, its
    // carriage return included, so the held reply stays unfinished.
    EXPECT_EQ(receiveChunk(buffer, "\xC3\x28\r", console), ReceiveOutcome::Dropped);
    EXPECT_EQ(buffer, "RNer00 12");
    EXPECT_TRUE(console.lines.empty());
}

TEST(ReceiveSide, BufferIsBounded) {
    Lines console;
    std::string buffer;
    const std::string flood(1024, 'x');
    for (int i = 0; i < 200; ++i) receiveChunk(buffer, flood, console);
    EXPECT_EQ(buffer.size(), serial::kReplyBufferLimit);
    // This chunk ends in a carriage return, so nothing follows that would have to be bounded. It
    // therefore adds no "DUMPED" line, and the count stays at 200 - 64 = 136.
    receiveChunk(buffer, "RSer00\r", console);
    EXPECT_EQ(buffer.substr(buffer.size() - 7), "RSer00\r");
    // One line for each chunk that pushed old text out, from the 65th on.
    EXPECT_EQ(std::count(console.lines.begin(), console.lines.end(), "-> DUMPED"), 200 - 64);
}

// Noise after a reply goes, the reply stays: only what follows the last
// carriage return is bounded.
TEST(ReceiveSide, AWholeReplyIsNeverCutToMakeRoom) {
    // Eight times the limit, so the noise overflows whether it comes with the reply or after it.
    // In the last row 40000 bytes still fit, and the second read of 40000 passes the limit of
    // 65536.
    const std::string noise(512 * 1024, 'x');
    struct Row {
        const char* title;
        std::vector<std::string> chunks;
    };
    const Row rows[] = {
        {"in one read", {"YIer42\r" + noise}},
        {"in pieces", {"YIer", "42\r" + noise.substr(0, 1000), noise}},
        {"noise in small reads", {"YIer42\r", noise.substr(0, 40000), noise.substr(0, 40000), noise.substr(0, 40000)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        Lines console;
        std::string buffer;
        for (const std::string& chunk : row.chunks) receiveChunk(buffer, chunk, console);
        // The 7 bytes of "YIer42\r" do not count towards the limit.
        EXPECT_EQ(buffer.size(), 7 + serial::kReplyBufferLimit);
        EXPECT_EQ(serial::takeReplies(buffer), (std::vector<std::string>{"YIer42\r"}));
        EXPECT_EQ(buffer, std::string(serial::kReplyBufferLimit, 'x'));
        EXPECT_NE(std::find(console.lines.begin(), console.lines.end(), "-> DUMPED"), console.lines.end());
    }
}

TEST(ReceiveSide, RepliesThatCameTogetherAreTakenOneByOne) {
    struct Row {
        std::string buffer;
        std::vector<std::string> replies;
        std::string left;
    };
    // Each carriage return ends a reply, even an empty one, so "\r\rRSer00\r" gives three. The
    // text after the last one stays in the buffer because its end may still come.
    for (const Row& row : {Row{"RLsf1 405\rRLsf2 450\rRLsf3", {"RLsf1 405\r", "RLsf2 450\r"}, "RLsf3"},
                           Row{"MNer00\rYIer00\r", {"MNer00\r", "YIer00\r"}, ""},
                           Row{"\r\rRSer00\r", {"\r", "\r", "RSer00\r"}, ""},
                           Row{"RSer0", {}, "RSer0"}}) {
        std::string buffer = row.buffer;
        EXPECT_EQ(serial::takeReplies(buffer), row.replies) << row.buffer;
        EXPECT_EQ(buffer, row.left);
    }
}

// A chunk of more than 1 KiB (what a held flood comes as) is logged cut,
// with its length, never inside a character; the buffer gets all of it.
TEST(ReceiveSide, LongChunksAreLoggedCut) {
    struct Row {
        std::string chunk, line;
    };
    const std::string kib(1024, 'a');
    const std::string euro = "\xE2\x82\xAC";
    // Exactly 1024 bytes are logged whole. With 1023 letters and a three-byte euro sign the cut at
    // 1024 would split the sign, so it moves back to 1023; the length given is still that of the
    // whole chunk, 1026.
    for (const Row& row : {Row{kib, "-> " + kib},
                           Row{kib + "b", "-> " + kib + "... (1025 bytes)"},
                           Row{std::string(1023, 'a') + euro, "-> " + std::string(1023, 'a') + "... (1026 bytes)"},
                           Row{std::string(64 * 1024, 'x') + "\r", "-> " + std::string(1024, 'x') + "... (65537 bytes)"}}) {
        Lines console;
        std::string buffer;
        receiveChunk(buffer, row.chunk, console);
        // Stops here if nothing was logged, because front() on an empty vector is undefined.
        ASSERT_FALSE(console.lines.empty());
        EXPECT_EQ(console.lines.front(), row.line);
        EXPECT_EQ(buffer, row.chunk);
    }
}

TEST(Utf8, Validation) {
    for (const char* ok : {"", "abc\r", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) EXPECT_TRUE(core::isValidUtf8(ok));
    // In order: a character cut short, a wrong second byte, an overlong form, a surrogate, a value
    // above U+10FFFF and a byte that never occurs in UTF-8.
    for (const char* bad : {"\xC3", "\xC3\x28", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_FALSE(core::isValidUtf8(bad));
}

// Bounded text (the reply buffer, what waits behind an alert) is cut only
// where a character starts.
TEST(Utf8, ACutStartsAtTheNextCharacter) {
    const std::string text = "a\xE2\x82\xAC" "b\xF0\x9F\x98\x80";   // a € b 😀
    struct Case {
        size_t at, start;
    };
    // The euro sign fills bytes 1 to 3, so a cut at 2 or 3 moves on to 4. The last character fills
    // 5 to 8, so a cut at 6 drops it whole and gives 9, the end; a position past the end gives 9
    // too.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 4}, Case{3, 4}, Case{4, 4}, Case{6, 9}, Case{9, 9}, Case{12, 9}})
        EXPECT_EQ(core::characterStart(text, c.at), c.start) << c.at;

    Lines console;
    std::string buffer;
    // Fills the buffer exactly to its limit, with the euro sign in front where the next cut will
    // fall.
    receiveChunk(buffer, "\xE2\x82\xAC" + std::string(serial::kReplyBufferLimit - 3, 'x'), console);
    receiveChunk(buffer, "yy", console);   // two bytes too many: the whole € goes
    EXPECT_EQ(buffer.size(), serial::kReplyBufferLimit - 1);
    EXPECT_EQ(buffer.front(), 'x');
    EXPECT_EQ(buffer.substr(buffer.size() - 3), "xyy");
}
