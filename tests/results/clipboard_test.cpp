// Copying the grid puts the tab-separated result text on the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include "fixture.h"

namespace results_test {
namespace {

// The general clipboard of the offscreen platform.
class GuiClipboard final : public ui::Clipboard {
public:
    void clear() override { QGuiApplication::clipboard()->clear(); }
    void writeText(const std::string& text) override {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }
};

class ClipboardExport : public ResultsFixture {};

TEST_F(ClipboardExport, PutsTheTabSeparatedTextInPlaceOfTheEarlierContent) {
    // QGuiApplication::clipboard() needs the application object, so this comes first.
    qtApplication();
    QGuiApplication::clipboard()->setText("earlier content");
    GuiClipboard gui;
    // Replaces the memory clipboard for this test; platform keeps only the address, so gui must
    // live through the copy.
    platform.clipboard = &gui;
    fillSample();

    results::copyToClipboard(context());

    const QString text = QGuiApplication::clipboard()->text();
    // 8 rows of 12 six-character cells, each with a tab, and a carriage return per row make 680.
    // The blank line adds 1, the date 21, the filter 12 and the reference 15: 729.
    EXPECT_EQ(text.size(), 729);
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_FALSE(text.contains("earlier content"));
    const QStringList lines = text.split('\r');
    // Twelve carriage returns split the text into 13 pieces, the last one empty.
    ASSERT_EQ(lines.size(), 13);   // the last carriage return ends the last line
    for (int r = 0; r < core::kRows; ++r) {
        EXPECT_EQ(lines[r].count('\t'), 12) << "line " << r + 1;
        EXPECT_TRUE(lines[r].endsWith('\t'));
    }
    // The blank line between the grid and the labels.
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(text.toStdString(), sampleText('\t'));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
}

TEST_F(ClipboardExport, ClearsFirstThenWritesOnePlainTextItem) {
    shown.dateLabel = kSampleDate;
    results::copyToClipboard(context());
    std::string expected;
    for (int r = 0; r < core::kRows; ++r) expected += std::string(12, '\t') + "\r";
    // After the blank line and the date come two more carriage returns, for the filter and
    // reference lines left empty.
    expected += "\r" + kSampleDate + "\r\r\r";
    EXPECT_EQ(services.clipboard.calls, (std::vector<std::string>{"clear", "writeText"}));
    EXPECT_EQ(services.clipboard.text, expected);
}

}  // namespace
}  // namespace results_test
