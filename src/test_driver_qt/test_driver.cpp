#include "test_driver_qt/test_driver.h"

#include "qtcore/modal_gate.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

// The window system's entry for typed keys (the one QTest uses), so that
// shortcuts, focus and modality all take part.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
QT_END_NAMESPACE

namespace test_driver_qt {

namespace {
// What the driver does stands for the operator's input, which is not looked
// at during the dialogue's pauses: it waits until the pause is over.
void afterPause(QObject* context, std::function<void()> action, int delayMs = 0) {
    QTimer::singleShot(delayMs, context, [context, action = std::move(action)]() mutable {
        if (qtcore::ModalGate::instance().isPausing()) {
            afterPause(context, std::move(action), 5);
            return;
        }
        action();
    });
}
}  // namespace

namespace {

QString escaped(QString text) {
    return text.replace('\\', "\\\\").replace('\r', "\\r").replace('\n', "\\n").replace('\t', "\\t");
}

QWidget* find(const QString& name) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

QMessageBox* openAlert() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

QFileDialog* openPanel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<QFileDialog*>(w); panel && panel->isVisible()) return panel;
    return nullptr;
}

QString textOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return w->windowTitle();
}

}  // namespace

TestDriver* TestDriver::startFromEnvironment(QObject* parent) {
    const QString path = qEnvironmentVariable("PLATEREADER_DRIVER");
    if (path.isEmpty()) return nullptr;
    auto* driver = new TestDriver(parent);
    if (!driver->listen(path)) {
        delete driver;
        return nullptr;
    }
    return driver;
}

TestDriver::TestDriver(QObject* parent)
    : QObject(parent),
      server_([this](const std::string& line) { return handle(QString::fromStdString(line)).toStdString(); }) {}

bool TestDriver::listen(const QString& path) { return server_.listen(path); }

// One request a line: a verb, a control's name, maybe a value.
QString TestDriver::handle(const QString& line) {
    const QString verb = line.section(' ', 0, 0);
    const QString name = line.section(' ', 1, 1);
    const QString value = line.section(' ', 2);

    if (verb == "alert") {
        QMessageBox* box = openAlert();
        if (!box) return "none";
        QStringList buttons;
        for (QAbstractButton* b : box->buttons()) buttons << b->text().remove('&');
        return escaped(box->text()) + "\t" + escaped(box->informativeText()) + "\t" + buttons.join('|');
    }
    if (verb == "held")   // events and reader data waiting for the open alert or pause
        return QString::number(qtcore::ModalGate::instance().heldDeliveries());
    if (verb == "answer") {
        QMessageBox* box = openAlert();
        if (!box) return "error no alert";
        const auto buttons = box->buttons();
        const int index = name.isEmpty() ? 0 : name.toInt();
        if (index < 0 || index >= buttons.size()) return "error no such button";
        QAbstractButton* button = buttons[index];
        afterPause(button, [button] { button->click(); });
        return "ok";
    }
    if (verb == "panel") {
        QFileDialog* panel = openPanel();
        return panel ? (panel->acceptMode() == QFileDialog::AcceptSave ? "save" : "open") : "none";
    }
    if (verb == "choose" || verb == "dismiss") {
        QFileDialog* panel = openPanel();
        if (!panel) return "error no panel";
        const QString path = line.section(' ', 1);
        afterPause(panel, [panel, path, verb] {
            if (verb == "dismiss") return panel->reject();
            // The dialog leaves a name field that has the focus as it is;
            // without this it would keep the proposed name and only change
            // the folder.
            if (QWidget* nameField = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                nameField->clearFocus();
            panel->selectFile(path);
            // As the operator would: the dialog's own accept button.
            QMetaObject::invokeMethod(panel, "accept", Qt::DirectConnection);
        });
        return "ok";
    }
    if (verb == "grid") {
        QStringList cells;
        for (int r = 0; r < 8; ++r)
            for (int c = 1; c <= 12; ++c) {
                QWidget* w = find(QString(QChar('A' + r)) + QString::number(c));
                cells << (w ? escaped(textOf(w)) : QString("?"));
            }
        return cells.join('\t');
    }

    if (verb == "trigger") {   // a menu action, as chosen from its menu
        QAction* action = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!action) action = top->findChild<QAction*>(name);
        if (!action) return "error no action " + name;
        if (!action->isEnabled()) return "disabled";
        afterPause(action, [action] { action->trigger(); });
        return "ok";
    }

    QWidget* w = find(name);
    if (!w) return "error no control " + name;
    if (verb == "click") {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button) return "error not a button";
        // Later, so that an action that blocks does not hold up the answer.
        afterPause(button, [button] { button->click(); });
        return "ok";
    }
    if (verb == "press") {
        // "press StopButton": a left click queued as the window system
        // queues the operator's: held through the dialogue's pauses and
        // taken whenever the program next takes input.
        QWidget* top = w->window();
        QWindow* handle = top->windowHandle();
        if (!handle) return "error not shown";
        const QPointF local = w->mapTo(top, QPointF(w->width() / 2.0, w->height() / 2.0));
        const QPointF global = top->mapToGlobal(local);
        using Delivery = QWindowSystemInterface::AsynchronousDelivery;
        QWindowSystemInterface::handleMouseEvent<Delivery>(handle, local, global, Qt::LeftButton, Qt::LeftButton,
                                                           QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<Delivery>(handle, local, global, Qt::NoButton, Qt::LeftButton,
                                                           QEvent::MouseButtonRelease);
        return "ok";
    }
    if (verb == "text") return escaped(textOf(w));
    if (verb == "title") return escaped(w->window()->windowTitle());
    if (verb == "geometry") {   // the window's frame position and size
        const QWidget* top = w->window();
        return QString("%1,%2 %3x%4").arg(top->x()).arg(top->y()).arg(top->width()).arg(top->height());
    }
    if (verb == "items") {
        auto* combo = qobject_cast<QComboBox*>(w);
        if (!combo) return "error not a pop-up";
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items.join('\t');
    }
    if (verb == "state") {
        auto* button = qobject_cast<QAbstractButton*>(w);
        return QString("enabled=%1 visible=%2 checked=%3")
            .arg(w->isEnabled()).arg(w->isVisible()).arg(button && button->isChecked());
    }
    if (verb == "set") {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->setText(value), "ok";
        if (auto* spin = qobject_cast<QSpinBox*>(w)) return spin->setValue(value.toInt()), "ok";
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            int i = combo->findText(value);
            if (i < 0) i = combo->findData(value);   // an item shown translated
            if (i < 0) return "error no item " + value;
            combo->setCurrentIndex(i);
            return "ok";
        }
        if (auto* check = qobject_cast<QAbstractButton*>(w); check && check->isCheckable()) {
            check->setChecked(value == "1");
            return "ok";
        }
        return "error not settable";
    }
    if (verb == "key") {
        // "key window Ctrl+Q": the keys pressed and released in the control's
        // window, as typed on the keyboard.
        const QKeySequence keys = QKeySequence::fromString(value, QKeySequence::PortableText);
        if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown) return "error no keys " + value;
        QWidget* top = w->window();
        afterPause(top, [top, keys] {
            top->activateWindow();
            for (int i = 0; i < keys.count(); ++i) {
                QWindow* handle = top->windowHandle();
                if (!handle) return;
                const QKeyCombination combination = keys[i];
                qt_handleKeyEvent(handle, QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), {}, false, 1);
                qt_handleKeyEvent(handle, QEvent::KeyRelease, combination.key(), combination.keyboardModifiers(), {}, false, 1);
            }
        });
        return "ok";
    }
    if (verb == "close") {
        afterPause(w, [w] { w->window()->close(); });
        return "ok";
    }
    return "error unknown request " + verb;
}

}  // namespace test_driver_qt
