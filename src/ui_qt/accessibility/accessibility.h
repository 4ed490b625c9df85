#pragma once
// What a screen reader gets beyond Qt's own accessible widgets. The windows
// build their widgets as they like; OutletWindows then marks the few that need
// more than Qt gives:
//   - a label the program writes to is read out by its text (its fixed
//     accessible name, such as "Status", becomes its description);
//   - a filter button is named by its position and its title
//     ("Filter 1: 405nm");
//   - the well grid is a table whose cells read out their values, with the
//     row letters and column numbers as their headers;
//   - the check box's own toggle action is a click, so it reaches the
//     program exactly as the operator's click does;
//   - the status line's frame is a status bar, the grid's box a group (not
//     a frame, which assistive technology takes for a window), a plain
//     top-level widget a window.
// Each mark replaces an accessible interface Qt may already have made for
// the widget. The adapters in qt_controls call the *Changed functions when
// the program changes a text, so the names stay in step and assistive
// technology hears of the change.
#include <QAccessible>
#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QCheckBox;
class QLabel;
class QWidget;

namespace ui_qt::a11y {

void readsItsText(QLabel* label);
void titledAfterCaption(QAbstractButton* button);   // the caption is the button's accessible name so far
void clicksOnToggle(QCheckBox* box);
void withRole(QWidget* widget, QAccessible::Role role);   // a plain widget of another role
void window(QWidget* window);
// A table view's current cell says it is focused only while the view has the focus.
void focusOnlyWhenFocused(QAbstractItemView* view);

// The grid: a QGridLayout on `table` with the column headers in row 0, the
// row headers in column 0 and the cells from (1, 1) on.
void wellTable(QWidget* table, const QString& name);

// After the program set a label's text.
void textChanged(QLabel* label);
// After the program set a button's title; `before` is the title it had.
void titleChanged(QAbstractButton* button, const QString& before);

}  // namespace ui_qt::a11y
