#pragma once
// The 8 × 12 plate as a layout shows it: each well coloured by its type,
// its group's name as the text, and as tool tip and accessible description
// the well, its type, group and concentration. Wells are painted by pressing
// the mouse on one and dragging over others, or from the keyboard: the
// arrows (with Shift to widen the choice) and Space.
#include <QColor>
#include <QTableWidget>
#include <vector>

#include "analysis/layout.h"

namespace ui_qt {

// The background a well of the type is shown on ("empty" has none).
QColor wellTypeColour(analysis::WellType type);
// The type as the operator reads it, in their language.
QString wellTypeText(analysis::WellType type);
// "B3: standard, group S2, 250 ng/mL"
QString wellRoleText(const analysis::Layout& layout, int well);

class LayoutGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit LayoutGrid(QWidget* parent = nullptr);

    // Shows the layout's wells (texts, colours, descriptions).
    void showLayout(const analysis::Layout& layout);
    // The wells chosen (selected), in the well order.
    std::vector<int> chosenWells() const;
    // The current well (where a series starts), -1 for none.
    int currentWell() const;
    // When set, painting by mouse and Space is on.
    void setPainting(bool on) { painting_ = on; }

signals:
    // Wells to paint with the editor's current role.
    void paintRequested(const std::vector<int>& wells);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int wellAt(const QPoint& position) const;
    bool painting_ = true;
    bool dragging_ = false;
    int lastPainted_ = -1;
};

}  // namespace ui_qt
