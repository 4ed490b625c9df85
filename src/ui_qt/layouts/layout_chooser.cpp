/*
 * Runs a modal list with "None" placed ahead of the saved names and turns the picked row back into
 * a name, keeping a cancelled dialog apart from a chosen "None".
 */
#include "ui_qt/layouts/layout_chooser.h"

#include <QCoreApplication>
#include <QInputDialog>

#include "qtcore/modal_gate.h"

namespace ui_qt {

std::optional<std::string> chooseLayout(QWidget* parent, const std::vector<std::string>& names) {
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("layoutChooser"));
    dialog.setWindowTitle(QCoreApplication::translate("LayoutChooser", "Plate Layout"));
    dialog.setLabelText(QCoreApplication::translate("LayoutChooser", "&Layout for this read:"));
    QStringList items{QCoreApplication::translate("LayoutChooser", "None")};
    for (const std::string& name : names) items << QString::fromStdString(name);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    const qtcore::ModalGate::Scope held;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // "None" takes row 0, so a name sits one row below its place in names: row 3 gives names[2].
    const int index = static_cast<int>(items.indexOf(dialog.textValue()));
    if (index <= 0) return std::string();
    return names[static_cast<size_t>(index - 1)];
}

}  // namespace ui_qt
