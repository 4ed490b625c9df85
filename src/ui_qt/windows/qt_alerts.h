#pragma once
#include <QPointer>
#include <QWidget>

#include "core/alerts.h"

namespace ui_qt {

// Modal alerts as message boxes. Reader data waits while one is open.
class QtAlerts : public ui::Alerts {
public:
    explicit QtAlerts(QWidget* parent = nullptr) : parent_(parent) {}
    int runModal(const ui::Alert& alert) override;

private:
    QPointer<QWidget> parent_;
};

// Alert texts use "\r" for line breaks; a message box wants "\n".
QString alertText(const std::string& text);

}  // namespace ui_qt
