#include "ui_qt/windows/qt_alerts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "qtcore/core_texts.h"
#include "qtcore/modal_gate.h"

namespace ui_qt {

namespace {
// Tells an answer from a dismissal: Escape and the window's close control
// close the alert without pressing any of its buttons.
class AlertBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool dismissed() const { return dismissed_; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            dismissed_ = true;
            QDialog::reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        dismissed_ = true;
        QDialog::closeEvent(event);
    }

private:
    bool dismissed_ = false;
};
}  // namespace

QString alertText(const std::string& text) {
    QString out = QString::fromStdString(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

int QtAlerts::runModal(const ui::Alert& alert) {
    AlertBox box(parent_);
    box.setObjectName(QStringLiteral("alert"));
    box.setWindowTitle(QCoreApplication::translate("PlateReader", "Plate Reader"));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(qtcore::coreText(alertText(alert.message)));
    box.setInformativeText(qtcore::coreText(alertText(alert.informative)));
    // Texts carry file names and the reader's replies, which may look like
    // markup; the informative label would take them as rich text with links
    // that open a browser.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    box.setWindowModality(Qt::ApplicationModal);

    std::vector<QAbstractButton*> buttons;
    if (alert.buttons.empty()) {
        buttons.push_back(box.addButton(QMessageBox::Ok));
    } else {
        for (size_t i = 0; i < alert.buttons.size(); ++i) {
            const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            buttons.push_back(box.addButton(qtcore::coreText(alertText(alert.buttons[i])), role));
        }
    }
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));

    {
        qtcore::ModalGate::Scope closed;
        box.exec();
    }
    if (box.dismissed()) return ui::kDismissedResponse;
    QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == clicked) return ui::kFirstButtonResponse + static_cast<int>(i);
    return ui::kFirstButtonResponse + static_cast<int>(buttons.size()) - 1;
}

}  // namespace ui_qt
