#pragma once
// The memory windows with the grid built, the memory services, the real Qt
// file realisation and a temporary folder for real files.
#include <QApplication>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "fakes.h"
#include "results/result_actions.h"
#include "doubles/memory_platform.h"
#include "qtcore/qt_files.h"

namespace results_test {

// One application object for the whole program (clipboard, fonts, dialogs).
// It is never destroyed: destroyed among the exit handlers, after Qt's own
// globals, it would crash the program on its way out.
inline QApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "results_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class ResultsFixture : public ::testing::Test {
protected:
    ResultsFixture() : outlets(windows.outlets()), platform(services.platform()) {
        grid.build(outlets);
        platform.printer = &printer;
        platform.files = &files;
    }

    results::ResultContext context() {
        return {grid, outlets, platform, shown, [this](core::ReadOut read, const std::string& name) {
                    shown = std::move(read);
                    results::showLoaded(shown, name, grid, outlets);
                }};
    }
    // The sample read shown in the grid, as after a measurement.
    void fillSample() {
        shown = results::readOutFromTexts(sampleTexts());
        grid.show(shown, outlets);
    }
    std::string path(const std::string& name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    ui_memory::MemoryTextCell& cell(int row, int column) {
        return windows.wells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    std::vector<ui::Alert>& alerts() { return services.alerts.shown; }

    void save(const std::string& target) {
        results::saveData(context());
        ASSERT_TRUE(services.panels.choose(target));
    }
    void load(const std::string& source) {
        results::loadData(context());
        ASSERT_TRUE(services.panels.choose(source));
    }

    QTemporaryDir folder;
    ui_memory::MemoryWindows windows;
    core::Outlets outlets;
    results::PlateGrid grid;
    ui_memory::MemoryPlatform services;
    CancellingPrinter printer;
    qtcore::QtFiles files;
    core::Platform platform;
    core::ReadOut shown;
};

}  // namespace results_test
