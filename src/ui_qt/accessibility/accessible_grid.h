#pragma once
// The well grid as an accessible table: the widget holding the grid is a
// table of rows × columns cells, each cell reads out the text it shows and
// names its row and column header (the labels "A" … and "1" … beside and
// above it). Used by the accessibility factory (accessibility.cpp).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QAccessibleInterface;

namespace ui_qt::a11y {

class GridModel : public QObject {
public:
    // Reads the cells and headers from the table's QGridLayout.
    explicit GridModel(QWidget* table, const QString& name);

    QWidget* table() const { return table_; }
    const QString& name() const { return name_; }
    int rows() const { return int(rowHeaders_.size()); }
    int columns() const { return int(columnHeaders_.size()); }
    QWidget* cell(int row, int column) const;
    QWidget* rowHeader(int row) const;
    QWidget* columnHeader(int column) const;
    // Every widget of the grid, the table included.
    std::vector<QWidget*> parts() const;

    // The grid `widget` belongs to, if any.
    static GridModel* of(const QObject* widget);

private:
    QPointer<QWidget> table_;
    QString name_;
    std::vector<QPointer<QWidget>> rowHeaders_, columnHeaders_, cells_;
};

// The interface for a widget of a grid, or nullptr for any other widget.
QAccessibleInterface* gridInterface(QObject* object);

}  // namespace ui_qt::a11y
