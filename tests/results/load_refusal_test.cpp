// Files that cannot fill the fields are refused with a reason, and nothing changes.
#include <QDir>
#include <gtest/gtest.h>

#include "fixture.h"
#include "results/result_text.h"

namespace results_test {
namespace {

// A file that must be refused. The part of its name before the first dot also names the test, so
// it must be unique and hold only letters and digits.
struct Refusal {
    std::string fileName;
    std::function<void(const std::string& path)> make;
    std::string reason;   // part of the informative text
};

// GoogleTest finds this by argument type and shows the file name for a failing case instead of the
// struct's raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.fileName; }

class LoadRefusal : public ResultsFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LoadRefusal, LeavesGridLabelsAndTitleAndSaysWhy) {
    fillSample();
    const std::string file = path(GetParam().fileName);
    // Made only after the sample is shown, so the checks below compare against a filled grid, not
    // an empty one.
    GetParam().make(file);

    load(file);

    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].message, "Could not load");
    // A search that may start only at position 0 finds nothing but a prefix, so the text must
    // begin with the file name and a line break.
    EXPECT_EQ(alerts()[0].informative.rfind(GetParam().fileName + "\n", 0), 0u)
        << alerts()[0].informative;
    EXPECT_NE(alerts()[0].informative.find(GetParam().reason), std::string::npos)
        << alerts()[0].informative;
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) ASSERT_EQ(cell(r, c).text(), sampleCell(r, c));
    EXPECT_EQ(windows.Date.text(), kSampleDate);
    EXPECT_EQ(windows.RefFilter.text(), kSampleReference);
    EXPECT_EQ(windows.measurement.title(), "Results");
    EXPECT_FALSE(windows.measurement.isVisible());
}

// The cases sit close to the limits where they can: short.txt has 727 characters, one too few.
// missing.txt creates nothing on purpose, and folder.txt makes a directory under the file's name.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, LoadRefusal,
    ::testing::Values(
        Refusal{"binary.dat",
                [](const std::string& p) {
                    std::string bytes;
                    // The values 0 to 255, four times over. The first 128 are plain ASCII; byte
                    // 128 cannot start a UTF-8 character.
                    for (int i = 0; i < 1024; ++i) bytes += static_cast<char>(i % 256);
                    writeFile(p, bytes);
                },
                "The file is not UTF-8 text."},
        Refusal{"broken.txt",
                [](const std::string& p) {
                    // Only one byte is replaced, so the length stays that of a full result and the
                    // encoding is what gets refused.
                    std::string bytes = sampleText();
                    bytes[100] = '\xC3';   // a lead byte followed by a blank
                    writeFile(p, bytes);
                },
                "The file is not UTF-8 text."},
        Refusal{"empty.txt", [](const std::string& p) { writeFile(p, ""); },
                "The file holds 0 characters; a result file needs at least 728."},
        Refusal{"short.txt", [](const std::string& p) { writeFile(p, sampleText().substr(0, 727)); },
                "The file holds 727 characters; a result file needs at least 728."},
        Refusal{"huge.txt",
                [](const std::string& p) { writeFile(p, sampleText() + std::string(10 * 1024 * 1024, ' ')); },
                "The file is larger than 64 KiB"},
        Refusal{"missing.txt", [](const std::string&) {}, "No such file or directory"},
        Refusal{"folder.txt", [](const std::string& p) { QDir().mkdir(QString::fromStdString(p)); },
                "directory"}),
    [](const auto& info) {
        std::string name = info.param.fileName;
        return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace results_test
