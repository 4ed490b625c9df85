/*
 * Wraps Qt's accessible table for an item view so that the focused state of its cells depends on
 * the view's keyboard focus. focusTrueTable makes a Table around Qt's interface; the Table
 * forwards calls and passes the cells it hands out through wrap(), which makes one Cell for each
 * of Qt's cells and keeps it in a map. A Cell forwards to Qt's cell as well, but corrects the
 * state and names the wrapping Table as its parent, so that a client going up and down the tree
 * stays among the wrappers. The map is emptied on each model change, before Qt's table hears of
 * it.
 */
#include "ui_qt/accessibility/accessible_list_focus.h"

#include <QAbstractItemView>
#include <QPointer>
#include <map>

namespace ui_qt::a11y {

namespace {

class Table;

// One of Qt's cells, but focused only while its view has the focus.
class Cell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    Cell(QAccessibleInterface* inner, Table* table, QAbstractItemView* view) : inner_(inner), table_(table), view_(view) {}

    QAccessibleInterface* inner() const { return inner_; }

    // The view is checked first, so Qt's cell is not asked once the view is gone.
    bool isValid() const override { return view_ && inner_->isValid(); }
    QObject* object() const override { return inner_->object(); }
    QWindow* window() const override { return inner_->window(); }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return inner_->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { inner_->setText(t, text); }
    QRect rect() const override { return inner_->rect(); }
    QAccessible::Role role() const override { return inner_->role(); }
    QAccessible::State state() const override {
        QAccessible::State s = inner_->state();
        // Only ever clears the flag: a cell that Qt does not call focused stays unfocused even
        // when the view has the focus. The other states pass through unchanged.
        if (!view_ || !view_->hasFocus()) s.focused = false;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // Answered by this object, not by Qt's cell, so that table() leads back to the wrapping
        // Table.
        if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        return inner_->interface_cast(t);   // the actions and the rest are Qt's
    }

    bool isSelected() const override { return cell()->isSelected(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return cell()->columnHeaderCells(); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return cell()->rowHeaderCells(); }
    int columnIndex() const override { return cell()->columnIndex(); }
    int rowIndex() const override { return cell()->rowIndex(); }
    int columnExtent() const override { return cell()->columnExtent(); }
    int rowExtent() const override { return cell()->rowExtent(); }
    QAccessibleInterface* table() const override;

private:
    // Not null as long as Qt's cell lives, because wrap() makes a Cell only for an interface that
    // has a table cell interface. The methods above rely on this.
    QAccessibleTableCellInterface* cell() const { return inner_->tableCellInterface(); }

    // Borrowed: a Cell does not delete Qt's cell, and must be dropped before that cell goes.
    QAccessibleInterface* inner_;
    Table* table_;
    QPointer<QAbstractItemView> view_;
};

// Qt's table, handing out the cells above in place of its own.
class Table : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    Table(QAbstractItemView* view, QAccessibleInterface* inner) : view_(view), inner_(inner) {}
    // The wrappers belong to this table and go with it.
    ~Table() override { dropCells(); }

    // Qt's cell (or header) wrapped when it is a cell.
    QAccessibleInterface* wrap(QAccessibleInterface* qt) const {
        // Null and interfaces that are not table cells are handed back as they are.
        if (!qt || !qt->tableCellInterface()) return qt;
        // The lookup adds a null entry for a cell not seen before, which the next line fills.
        // Asking again for the same cell gives the same wrapper, so its address and accessible id
        // stay the same until the next model change.
        auto& held = cells_[qt];
        if (!held) held = new Cell(qt, const_cast<Table*>(this), view_);
        return held;
    }
    // The way back from wrap(): finds Qt's cell by searching the map's values. An interface that
    // is not one of the wrappers is returned unchanged, as wrap() may have passed it through.
    QAccessibleInterface* unwrap(const QAccessibleInterface* iface) const {
        for (const auto& [qt, cell] : cells_)
            if (cell == iface) return qt;
        return const_cast<QAccessibleInterface*>(iface);
    }

    bool isValid() const override { return view_ && inner_->isValid(); }
    QObject* object() const override { return view_; }
    QWindow* window() const override { return inner_->window(); }
    QAccessibleInterface* parent() const override { return inner_->parent(); }
    QAccessibleInterface* child(int index) const override { return wrap(inner_->child(index)); }
    int childCount() const override { return inner_->childCount(); }
    // Qt's table knows only its own children, so a wrapper has to be exchanged for Qt's cell
    // before asking.
    int indexOfChild(const QAccessibleInterface* child) const override { return inner_->indexOfChild(unwrap(child)); }
    QAccessibleInterface* childAt(int x, int y) const override { return wrap(inner_->childAt(x, y)); }
    QAccessibleInterface* focusChild() const override { return wrap(inner_->focusChild()); }
    QString text(QAccessible::Text t) const override { return inner_->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { inner_->setText(t, text); }
    QRect rect() const override { return inner_->rect(); }
    QAccessible::Role role() const override { return inner_->role(); }
    QAccessible::State state() const override { return inner_->state(); }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // Without this, clients would get Qt's table interface, and its cellAt and selectedCells
        // would hand out unwrapped cells.
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return inner_->interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return table()->caption(); }
    QAccessibleInterface* summary() const override { return table()->summary(); }
    QAccessibleInterface* cellAt(int row, int column) const override { return wrap(table()->cellAt(row, column)); }
    int selectedCellCount() const override { return table()->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (QAccessibleInterface* c : table()->selectedCells()) cells << wrap(c);
        return cells;
    }
    QString columnDescription(int column) const override { return table()->columnDescription(column); }
    QString rowDescription(int row) const override { return table()->rowDescription(row); }
    int columnCount() const override { return table()->columnCount(); }
    int rowCount() const override { return table()->rowCount(); }
    int selectedColumnCount() const override { return table()->selectedColumnCount(); }
    int selectedRowCount() const override { return table()->selectedRowCount(); }
    QList<int> selectedColumns() const override { return table()->selectedColumns(); }
    QList<int> selectedRows() const override { return table()->selectedRows(); }
    bool isColumnSelected(int column) const override { return table()->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return table()->isRowSelected(row); }
    bool selectRow(int row) override { return table()->selectRow(row); }
    bool selectColumn(int column) override { return table()->selectColumn(column); }
    bool unselectRow(int row) override { return table()->unselectRow(row); }
    bool unselectColumn(int column) override { return table()->unselectColumn(column); }
    // Qt lets its cells go on every change of the model: so do these.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        // Must come before the call below: the map's keys and the wrappers' inner pointers refer
        // to Qt's cells, which may be deleted during it.
        dropCells();
        table()->modelChange(event);
    }

private:
    // Not null, because focusTrueTable wraps only an interface that has a table interface.
    QAccessibleTableInterface* table() const { return inner_->tableInterface(); }
    void dropCells() {
        // The map is moved out and cleared first, so a wrap() call made during the deletions fills
        // a fresh map and leaves the one being walked alone.
        auto cells = std::move(cells_);
        cells_.clear();
        // Deletion goes through Qt's registry. uniqueId registers a wrapper that has no id yet, so
        // one that was handed out but never registered is deleted too.
        for (auto& [qt, cell] : cells) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
    }

    QPointer<QAbstractItemView> view_;
    QAccessibleInterface* inner_;
    // From Qt's cell to its wrapper. Mutable because the const getters make wrappers on demand.
    mutable std::map<QAccessibleInterface*, Cell*> cells_;
};

// Defined down here because turning a Table pointer into its base class needs the full definition
// of Table, which is only declared where Cell is written.
QAccessibleInterface* Cell::parent() const { return table_; }
QAccessibleInterface* Cell::table() const { return table_; }

}  // namespace

QAccessibleInterface* focusTrueTable(QAbstractItemView* view, QAccessibleInterface* qtTable) {
    // Null or an interface without a table part is returned unwrapped, as the forwarding methods
    // of Table could not work on it.
    if (!qtTable || !qtTable->tableInterface()) return qtTable;
    return new Table(view, qtTable);
}

}  // namespace ui_qt::a11y
