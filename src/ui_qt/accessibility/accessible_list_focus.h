#pragma once
// A table view whose cells tell a screen reader they are focused only when
// they are the current cell of a view that has the keyboard focus (Qt's
// own cells say so whenever they are current, also while the operator types
// elsewhere). Everything else is Qt's own table and cells, through which
// this one speaks.
#include <QAccessibleInterface>

class QAbstractItemView;

namespace ui_qt::a11y {

// Qt's interface for the view wrapped as above; `qtTable` is Qt's own.
QAccessibleInterface* focusTrueTable(QAbstractItemView* view, QAccessibleInterface* qtTable);

}  // namespace ui_qt::a11y
