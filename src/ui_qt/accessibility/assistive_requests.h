#pragma once
// Requests of assistive technology (a screen reader's "press" or "toggle")
// reach the windows through Qt's accessibility bridge: calls from the
// accessibility bus handed to the bridge's adaptor on the main thread. They
// are operator input like a click: during the dialogue's pauses each is
// answered (the screen reader waits for its answer) but what it would do is
// thrown away, also when the press it started ends after the pause (a
// button's press clicks a moment later). What is kept of the keyboard's
// and the mouse's input (Quit, closing the main window, Stop of a series)
// is kept of theirs too, for after the pause.
#include <QObject>
#include <QPointer>
#include <vector>

class QAbstractButton;

namespace ui_qt {

class AssistiveRequests : public QObject {
public:
    // Installed once on the application.
    static void install();

    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    using QObject::QObject;
    // Answers a request that came during a pause with its effects undone.
    void answerWithoutEffect(QObject* adaptor, QEvent* request);
    // The click of a press a request started during a pause, silenced.
    bool silencePressedClick(QAbstractButton* button, QEvent* timer);

    bool answering_ = false;
    std::vector<QPointer<QAbstractButton>> pressedInPause_;
};

}  // namespace ui_qt
