// Exports written on a worker thread: the file appears whole, the outcome
// comes back on the main thread through the event loop, an error included.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "ui_qt/series/background_series_writer.h"
#include "series_fixture.h"
#include "widgets/gui_input.h"

namespace {

TEST(BackgroundSeriesWriter, WritesOffTheMainThreadAndReportsOnIt) {
    QTemporaryDir dir;
    ui_qt::BackgroundSeriesWriter writer;
    const std::string good = dir.filePath("s.xlsx").toStdString();
    const std::string bad = dir.filePath("missing/s.csv").toStdString();
    std::vector<std::pair<bool, std::string>> results;
    bool onMainThread = true;
    const auto record = [&](const ui::FileWrite& r) {
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        results.emplace_back(r.ok, r.error);
    };
    writer.write(series_testing::linearSeries("s", 200), series::ExportForm::Xlsx, good, {}, record);
    writer.write(series_testing::linearSeries("s", 2), series::ExportForm::LongCsv, bad, {}, record);
    EXPECT_TRUE(results.empty());   // nothing reported before the event loop runs
    ASSERT_TRUE(gui::waitFor([&] { return results.size() == 2; }));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(results[0], std::make_pair(true, std::string()));
    EXPECT_EQ(results[1], std::make_pair(false, std::string("No such file or directory")));
    QFile file(QString::fromStdString(good));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(2) == "PK");
}

// A writer that goes while writing finishes the file and reports nothing.
TEST(BackgroundSeriesWriter, FinishesItsWritesWhenItGoes) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("late.csv").toStdString();
    bool reported = false;
    {
        ui_qt::BackgroundSeriesWriter writer;
        writer.write(series_testing::linearSeries("s", 500), series::ExportForm::LongCsv, path, {},
                     [&](const ui::FileWrite&) { reported = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(reported);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
}

}  // namespace
