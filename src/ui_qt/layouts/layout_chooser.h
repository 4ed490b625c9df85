#pragma once
// Asks which saved plate layout a read is to be reduced with: "None" or one
// of the names. The dialog is named layoutChooser, its pop-up the combo box
// inside it.
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace ui_qt {

// The name chosen, "" for none; nothing when cancelled.
std::optional<std::string> chooseLayout(QWidget* parent, const std::vector<std::string>& names);

}  // namespace ui_qt
