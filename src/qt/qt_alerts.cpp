/*
 * Shows an alert as an application-modal message box and returns the number of the button that
 * ended it. The texts first get uniform line ends; while the box runs its own event loop, the
 * modal gate holds back the deliveries that go through it.
 */
#include "qt/qt_alerts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "qt/core_texts.h"
#include "qt/modal_gate.h"

namespace ui_qt {

QString alertText(const std::string& text) {
    QString out = QString::fromStdString(text);
    // The pair goes first: "a\r\nb" becomes "a\nb", while replacing the single \r first would give
    // "a\n\nb".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

int QtAlerts::runModal(const ui::Alert& alert) {
    QMessageBox box(parent_);
    box.setObjectName(QStringLiteral("alert"));
    box.setWindowTitle(QCoreApplication::translate("PlateReader", "Plate Reader"));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(coreText(alertText(alert.message)));
    box.setInformativeText(coreText(alertText(alert.informative)));
    box.setWindowModality(Qt::ApplicationModal);

    // Kept in the order of alert.buttons, since the position is the answer: with three buttons,
    // the second returns kFirstButtonResponse + 1.
    std::vector<QAbstractButton*> buttons;
    if (alert.buttons.empty()) {
        buttons.push_back(box.addButton(QMessageBox::Ok));
    } else {
        for (size_t i = 0; i < alert.buttons.size(); ++i) {
            const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            buttons.push_back(box.addButton(coreText(alertText(alert.buttons[i])), role));
        }
    }
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    // Escape answers with the last button, as the usual "Cancel" at the end.
    box.setEscapeButton(buttons.back());

    {
        // Covers the modal loop alone. When the last scope ends, the gate releases what it held
        // from the event loop, not from inside this call.
        ModalGate::Scope closed;
        box.exec();
    }
    QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == clicked) return ui::kFirstButtonResponse + static_cast<int>(i);
    // No listed button was clicked: this counts as the last one, the same answer as Escape.
    return ui::kFirstButtonResponse + static_cast<int>(buttons.size()) - 1;
}

}  // namespace ui_qt
