// Save and load through the real Qt file dialogs, with a path the test gives.
#include <QApplication>
#include <QFileDialog>
#include <gtest/gtest.h>

#include "fixture.h"
#include "ui_qt/windows/qt_panels.h"

namespace results_test {
namespace {

// The dialog a result action has just opened, found by its object name.
QFileDialog* panel(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible() && dialog->objectName() == name)
            return dialog;
    return nullptr;
}

class QtFileDialogs : public ResultsFixture {
protected:
    QtFileDialogs() {
        qtApplication();
        panels.setUseNativeDialogs(false);
        panels.setDirectory(folder.path());
        platform.panels = &panels;
    }
    // Chooses `name` in the dialog and presses its OK button.
    void choose(QFileDialog* dialog, const std::string& name) {
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(path(name)));
        static_cast<QDialog*>(dialog)->accept();   // the OK button
    }
    ui_qt::QtPanels panels;
};

TEST_F(QtFileDialogs, SaveThenLoadRestoresTheGridAndTitlesTheWindow) {
    fillSample();
    results::saveData(context());
    QFileDialog* save = panel("savePanel");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->selectedFiles().value(0), QString::fromStdString(path("Measurement.txt")));
    choose(save, "Plate 1.txt");
    EXPECT_EQ(readFile(path("Plate 1.txt")), sampleText());

    for (auto& row : windows.wells)
        for (auto& well : row) well.setText("x");
    results::loadData(context());
    choose(panel("openPanel"), "Plate 1.txt");

    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(cell(7, 11).text(), sampleCell(7, 11));
    EXPECT_EQ(windows.Date.text(), kSampleDate);
    EXPECT_TRUE(windows.measurement.isVisible());
    EXPECT_EQ(windows.measurement.title(), "Plate 1.txt");
}

}  // namespace
}  // namespace results_test
