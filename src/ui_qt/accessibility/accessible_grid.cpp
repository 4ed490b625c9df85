/*
 * Presents a widget laid out by a QGridLayout as an accessible table. GridModel reads the layout
 * once, keeps its widgets in guarded pointers and enters each of them in a shared map from address
 * to grid. When an interface is asked for, gridInterface looks the widget up in that map, searches
 * the model for its place and makes a table, header or cell interface to match. These interfaces
 * keep no copy of the texts, so an answer follows what the labels show at that moment. The model
 * has to be built before the query: a widget without an entry gets nullptr.
 */
#include "ui_qt/accessibility/accessible_grid.h"

#include <QAccessibleWidget>
#include <QGridLayout>
#include <QHash>
#include <QLabel>

namespace ui_qt::a11y {

namespace {

// Which grid each widget belongs to, by address alone: asked while widgets
// are being taken down (focus leaving one sends an event), it must not
// touch the widget or its parent. A widget's entry goes when it goes; a
// grid gone leaves its entries empty.
QHash<const QObject*, QPointer<GridModel>>& members() {
    static QHash<const QObject*, QPointer<GridModel>> map;
    return map;
}

// An empty position has no item, and an item holding a spacer or a nested layout has no widget;
// both come back as nullptr.
QWidget* widgetAt(QGridLayout* grid, int row, int column) {
    QLayoutItem* item = grid->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

// Null and widgets other than labels give an empty string, as qobject_cast passes null through.
// Callers can therefore hand over a missing header unchecked.
QString shownText(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    return {};
}

// Holds one entry at most. A missing header gives an empty list, not a list with a null in it.
QList<QAccessibleInterface*> interfaceOf(QWidget* widget) {
    QList<QAccessibleInterface*> list;
    if (QAccessibleInterface* iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr) list << iface;
    return list;
}

// A header label: row letter or column number.
class GridHeader : public QAccessibleWidget {
public:
    GridHeader(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? shownText(widget()) : QAccessibleWidget::text(t);
    }
};

// One well: its name is the value shown; its description the well's name
// ("A1").
class WellCell : public QAccessibleWidget, public QAccessibleTableCellInterface {
public:
    WellCell(QWidget* widget, GridModel* model, int row, int column)
        : QAccessibleWidget(widget, QAccessible::Cell), model_(model), row_(row), column_(column) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return shownText(widget());
        // A description set on the widget wins. Otherwise the accessible name is given here, since
        // Name above already returns the shown value and the fixed name would go unheard.
        if (t == QAccessible::Description && widget()) {
            const QString description = widget()->accessibleDescription();
            return description.isEmpty() ? widget()->accessibleName() : description;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast is needed: with two base classes the table cell part lies at another address
        // than the object itself, and the caller turns the void pointer straight back into that
        // part.
        if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return model_ ? interfaceOf(model_->columnHeader(column_)) : QList<QAccessibleInterface*>();
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return model_ ? interfaceOf(model_->rowHeader(row_)) : QList<QAccessibleInterface*>();
    }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override {
        return model_ ? QAccessible::queryAccessibleInterface(model_->table()) : nullptr;
    }

private:
    // Turns null when the model is destroyed; headers and table are then reported as missing. The
    // row and column are fixed at creation, count from 0 and leave out the headers, so they still
    // answer.
    QPointer<GridModel> model_;
    int row_, column_;
};

// The grid itself. Its children stay those of the widget (headers and
// cells in reading order); the table interface reaches the cells by row
// and column. Nothing in it can be selected.
class WellTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    WellTable(QWidget* widget, GridModel* model) : QAccessibleWidget(widget, QAccessible::Table), model_(model) {}

    QString text(QAccessible::Text t) const override {
        // A name set on the widget itself goes before the one given to the model.
        if (t == QAccessible::Name && widget() && widget()->accessibleName().isEmpty() && model_) return model_->name();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        QWidget* cell = model_ ? model_->cell(row, column) : nullptr;
        return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        return model_ ? shownText(model_->columnHeader(column)) : QString();
    }
    QString rowDescription(int row) const override { return model_ ? shownText(model_->rowHeader(row)) : QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return model_ ? model_->columns() : 0; }
    int rowCount() const override { return model_ ? model_->rows() : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing to refresh: cellAt and the counts ask the model on each call.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    QPointer<GridModel> model_;
};

}  // namespace

// As a child of the table, the model is deleted along with it. A table without a QGridLayout gives
// 0 rows and 0 columns, and only the table itself is entered in the map.
GridModel::GridModel(QWidget* table, const QString& name) : QObject(table), table_(table), name_(name) {
    if (auto* grid = qobject_cast<QGridLayout*>(table->layout())) {
        // The headers take one row and one column: a layout of 9 rows and 13 columns gives 8 rows
        // of 12 cells.
        const int rows = grid->rowCount() - 1, columns = grid->columnCount() - 1;
        for (int r = 0; r < rows; ++r) rowHeaders_.emplace_back(widgetAt(grid, r + 1, 0));
        for (int c = 0; c < columns; ++c) columnHeaders_.emplace_back(widgetAt(grid, 0, c + 1));
        // Row by row, as cell() expects. An empty position is stored as a null pointer too;
        // leaving it out would shift the cells after it.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) cells_.emplace_back(widgetAt(grid, r + 1, c + 1));
    }
    for (QWidget* part : parts()) {
        // A widget already entered moves over to this model, as insert replaces the old value.
        members().insert(part, this);
        // The lambda uses the address only as a key. With the model as context, the connection
        // ends when the model does.
        connect(part, &QObject::destroyed, this, [part] { members().remove(part); });
    }
}

QWidget* GridModel::cell(int row, int column) const {
    if (row < 0 || row >= rows() || column < 0 || column >= columns()) return nullptr;
    // With 12 columns, row 1 and column 2 give index 1 * 12 + 2 = 14.
    return cells_[size_t(row * columns() + column)];
}

QWidget* GridModel::rowHeader(int row) const {
    return row >= 0 && row < rows() ? rowHeaders_[size_t(row)].data() : nullptr;
}

QWidget* GridModel::columnHeader(int column) const {
    return column >= 0 && column < columns() ? columnHeaders_[size_t(column)].data() : nullptr;
}

std::vector<QWidget*> GridModel::parts() const {
    // The table comes first, then row headers, column headers and cells; those destroyed since or
    // missing from the start are skipped.
    std::vector<QWidget*> all{table_};
    for (const auto* list : {&rowHeaders_, &columnHeaders_, &cells_})
        for (const QPointer<QWidget>& w : *list)
            if (w) all.push_back(w);
    return all;
}

// An unknown address yields an empty QPointer, so it gives nullptr just as a destroyed grid does.
GridModel* GridModel::of(const QObject* widget) { return members().value(widget).data(); }

QAccessibleInterface* gridInterface(QObject* object) {
    GridModel* model = GridModel::of(object);
    if (!model || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (widget == model->table()) return new WellTable(widget, model);
    // A linear search by pointer. Missing parts are null and cannot match, as the widget is not
    // null here. Row headers are tried along with their cells, column headers afterwards.
    for (int r = 0; r < model->rows(); ++r) {
        if (widget == model->rowHeader(r)) return new GridHeader(widget, QAccessible::RowHeader);
        for (int c = 0; c < model->columns(); ++c)
            if (widget == model->cell(r, c)) return new WellCell(widget, model, r, c);
    }
    for (int c = 0; c < model->columns(); ++c)
        if (widget == model->columnHeader(c)) return new GridHeader(widget, QAccessible::ColumnHeader);
    return nullptr;
}

}  // namespace ui_qt::a11y
