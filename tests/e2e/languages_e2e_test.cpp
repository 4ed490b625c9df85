// The real program in the desktop's language: German labels under
// LANGUAGE=de, while the result file it saves and the commands it sends are
// byte for byte those of the English program.
#include <QDir>
#include <QFileInfo>

#include "e2e/fault_tour_fixture.h"

namespace fault_tour {
namespace {

class Languages : public FaultTour {
protected:
    // The program with LANGUAGE set as the desktop sets it.
    void startIn(const QString& language) {
        e2e::Simulator& reader = startReader();
        e2e::Application::Options options;
        options.ports << reader.link();
        options.extraEnvironment << "LANGUAGE=" + language;
        program_ = std::make_unique<e2e::Application>(options);
        ASSERT_NO_FATAL_FAILURE(waitForFilters());
    }

    // Loads the sample result and saves it again under `name`.
    std::string loadAndSave(const std::string& name) {
        EXPECT_TRUE(QDir().mkpath(QString::fromStdString(path("files"))));
        writeFile(path("files/sample.txt"), sampleResult().text);
        load(path("files/sample.txt"));
        choose("saveButton", path("files/" + name));
        // The file is written when the panel has closed.
        EXPECT_TRUE(program().waitForAnswer("panel", "none", patience(10s)));
        const QString file = QString::fromStdString(path("files/" + name));
        EXPECT_TRUE(program().waitFor("alert", [&](const std::string&) { return QFileInfo(file).size() > 0; }, patience(10s)));
        EXPECT_EQ(program().request("alert"), "none");
        return readFile(path("files/" + name));
    }
};

TEST_F(Languages, GermanLabelsTheSameResultFile) {
    ASSERT_NO_FATAL_FAILURE(startIn("de"));
    EXPECT_EQ(text("MeasureButton"), "&Messen");
    EXPECT_EQ(text("loadButton"), "&Laden");
    EXPECT_EQ(text("saveButton"), "&Speichern");
    EXPECT_EQ(text("cancelButton"), "Abbrechen");   // Qt's own catalogue
    EXPECT_EQ(program().request("title MeasureButton"), "Plattenleser");
    const std::string saved = loadAndSave("German.txt");
    EXPECT_EQ(saved, sampleResult().text);
    // The labels are German on screen, English in the file.
    EXPECT_EQ(text("RefFilter"), "Referenz: 620");
    EXPECT_NE(saved.find("Reference: 620"), std::string::npos);
    EXPECT_EQ(grid(), sampleResult().cells);   // the grid's numbers as in the file
}

TEST_F(Languages, EnglishWhenTheDesktopAsksForEnglishFirst) {
    ASSERT_NO_FATAL_FAILURE(startIn("en_GB:de"));
    EXPECT_EQ(text("MeasureButton"), "&Measure");
    EXPECT_EQ(loadAndSave("English.txt"), sampleResult().text);
    EXPECT_EQ(text("RefFilter"), "Reference: 620");
}

TEST_F(Languages, AMeasurementSendsTheSameCommandsInGerman) {
    const Choice choice{"450", "620", "medium", "3"};
    std::vector<std::vector<std::string>> commands;
    for (const QString language : {"en", "de"}) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_NO_FATAL_FAILURE(startIn(language));
        ASSERT_NO_FATAL_FAILURE(measure(choice));
        ASSERT_TRUE(waitForGrid(dualGrid(plate_), patience(40s))) << wireLog(*devices_.back());
        ASSERT_NO_FATAL_FAILURE(waitUntilIdle());
        EXPECT_EQ(text("RefFilter"), language == "de" ? "Referenz: 620" : "Reference: 620");
        // The read ends with "OD" (the first one answers the plate's move
        // out); it may reach the reader after the grid shows the values.
        ASSERT_TRUE(devices_.back()->waitForCommand("OD", patience(20s), 2)) << wireLog(*devices_.back());
        commands.push_back(commandsAfter(*devices_.back(), "LN"));
        ASSERT_EQ(program().request("close window"), "ok");
        EXPECT_EQ(program().waitForExit(patience(20s)), 0);
    }
    EXPECT_EQ(commands[1], commands[0]);
    EXPECT_GE(commands[0].size(), 4u) << wireLog(*devices_.back());
}

}  // namespace
}  // namespace fault_tour
