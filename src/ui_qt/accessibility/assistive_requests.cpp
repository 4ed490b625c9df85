#include "ui_qt/accessibility/assistive_requests.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>

#include "qtcore/modal_gate.h"

namespace ui_qt {

namespace {

// The bridge's adaptor is a virtual object of Qt D-Bus; each call to it
// arrives as a meta-call event.
bool isBridgeRequest(const QObject* receiver, const QEvent* event) {
    return event->type() == QEvent::MetaCall && receiver->inherits("QDBusVirtualObject");
}

std::vector<QAbstractButton*> buttons() {
    std::vector<QAbstractButton*> all;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* b = qobject_cast<QAbstractButton*>(w)) all.push_back(b);
    return all;
}

std::vector<QAction*> actions() {
    std::vector<QAction*> all;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QAction* a : top->findChildren<QAction*>()) all.push_back(a);
    return all;
}

}  // namespace

void AssistiveRequests::install() {
    static QPointer<AssistiveRequests> installed;
    if (installed || !QCoreApplication::instance()) return;
    installed = new AssistiveRequests(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

bool AssistiveRequests::eventFilter(QObject* receiver, QEvent* event) {
    qtcore::ModalGate& gate = qtcore::ModalGate::instance();
    if (answering_) {
        // Quit chosen by the request closes the main window: kept as a
        // close from the keyboard is.
        if (event->type() == QEvent::Close) {
            gate.takeAssistedInput(receiver, event);
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Timer)
        if (auto* button = qobject_cast<QAbstractButton*>(receiver)) {
            // A press that ends within a pause (one started just before it)
            // clicks no more than one started during it.
            if (gate.isPausing() && button->isDown() &&
                std::find(pressedInPause_.begin(), pressedInPause_.end(), button) == pressedInPause_.end())
                pressedInPause_.emplace_back(button);
            if (!pressedInPause_.empty()) return silencePressedClick(button, event);
        }
    if (!gate.isPausing() || !isBridgeRequest(receiver, event)) return false;
    answerWithoutEffect(receiver, event);
    return true;
}

void AssistiveRequests::answerWithoutEffect(QObject* adaptor, QEvent* request) {
    struct Button {
        QPointer<QAbstractButton> button;
        bool down, checked;
    };
    std::vector<Button> before;
    for (QAbstractButton* b : buttons()) before.push_back({b, b->isDown(), b->isChecked()});
    // A menu entry chosen acts at once; Quit's close is caught above.
    std::vector<QPointer<QAction>> quieted;
    for (QAction* a : actions())
        if (a->menuRole() != QAction::QuitRole && !a->signalsBlocked()) {
            a->blockSignals(true);
            quieted.emplace_back(a);
        }
    answering_ = true;
    adaptor->event(request);
    answering_ = false;
    for (const QPointer<QAction>& a : quieted)
        if (a) a->blockSignals(false);
    for (const Button& b : before) {
        if (!b.button) continue;
        // A press clicks when its moment is over.
        // Its own click is silenced; what the gate keeps of a press (Stop
        // of a series, as from its key) acts once the pause is over.
        if (b.button->isDown() && !b.down) {
            pressedInPause_.push_back(b.button);
            QShortcutEvent asItsKey(QKeySequence(), 0);
            qtcore::ModalGate::instance().takeAssistedInput(b.button, &asItsKey);
        }
        // A toggle changed the state at once: it goes back, unannounced.
        if (b.button->isChecked() != b.checked) {
            const QSignalBlocker quiet(b.button.data());
            b.button->setChecked(b.checked);
        }
    }
}

bool AssistiveRequests::silencePressedClick(QAbstractButton* button, QEvent* timer) {
    std::erase_if(pressedInPause_, [](const QPointer<QAbstractButton>& b) { return !b; });
    const auto it = std::find(pressedInPause_.begin(), pressedInPause_.end(), button);
    if (it == pressedInPause_.end()) return false;
    pressedInPause_.erase(it);
    const bool checked = button->isChecked();
    {
        const QSignalBlocker quiet(button);
        static_cast<QObject*>(button)->event(timer);   // the press ends and the button comes up
    }
    if (button->isChecked() != checked) {
        const QSignalBlocker quiet(button);
        button->setChecked(checked);
    }
    button->update();
    return true;
}

}  // namespace ui_qt
