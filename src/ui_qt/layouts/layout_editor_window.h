#pragma once
// The plate layout editor: choose a type, a group and for standards a
// concentration, then paint wells by dragging over the grid (or choose
// wells with the arrows and press Space or Paint); fill a standard dilution
// series from the current well; rename a group; the concentrations' unit.
// Layouts are saved and opened by name in the layout store, and imported
// from or exported to a layout file anywhere.
#include <QWidget>
#include <vector>

#include "analysis/layout.h"
#include "core/layout_store.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ui_qt {

class LayoutGrid;

class LayoutEditorWindow : public QWidget {
    Q_OBJECT
public:
    explicit LayoutEditorWindow(core::LayoutStore& store, QWidget* parent = nullptr);

    const analysis::Layout& layout() const { return layout_; }
    void setLayout(const analysis::Layout& layout);

    // Each answers in the status line too; false when it did not happen.
    bool saveAs(const QString& name);
    bool open(const QString& name);
    bool importFile(const QString& path);
    bool exportFile(const QString& path);
    // Paints the wells with the role chosen in the controls.
    bool paint(const std::vector<int>& wells);
    // Fills the standard series set in the controls from the current well.
    bool fillSeries();
    // The saved names again, from the store.
    void refreshNames();

    LayoutGrid* grid = nullptr;              // layoutGrid
    QComboBox* wellType = nullptr;           // wellType
    QLineEdit* groupName = nullptr;          // groupName
    QLineEdit* concentration = nullptr;      // concentration
    QLineEdit* dilution = nullptr;           // dilution
    QPushButton* paintButton = nullptr;      // paintButton
    QPushButton* renameButton = nullptr;     // renameGroupButton
    QLineEdit* unit = nullptr;               // layoutUnit
    QLineEdit* seriesStart = nullptr;        // seriesStart
    QLineEdit* seriesFactor = nullptr;       // seriesFactor
    QSpinBox* seriesLevels = nullptr;        // seriesLevels
    QSpinBox* seriesReplicates = nullptr;    // seriesReplicates
    QComboBox* seriesDirection = nullptr;    // seriesDirection
    QPushButton* fillButton = nullptr;       // fillSeriesButton
    QComboBox* layoutName = nullptr;         // layoutName (editable)
    QPushButton* saveButton = nullptr;       // saveLayoutButton
    QPushButton* openButton = nullptr;       // openLayoutButton
    QPushButton* importButton = nullptr;     // importLayoutButton
    QPushButton* exportButton = nullptr;     // exportLayoutButton
    QPushButton* clearButton = nullptr;      // clearLayoutButton
    QLabel* status = nullptr;                // layoutStatus

signals:
    // A layout was saved under a name (the list of names may have changed).
    void saved(const QString& name);

private:
    void tell(const QString& text);
    void renameCurrentGroup();
    void showLayout();

    core::LayoutStore& store_;
    analysis::Layout layout_;
};

}  // namespace ui_qt
