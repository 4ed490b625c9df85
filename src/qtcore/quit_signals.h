#pragma once
// SIGTERM and SIGINT end the run the way the Quit command does. The signal
// handler only writes a byte to a pipe; the main loop reads it and calls
// `quit` there. A second signal, if quitting hangs, ends the process at
// once the usual way.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace qtcore {

class QuitOnSignals : public QObject {
public:
    explicit QuitOnSignals(std::function<void()> quit, QObject* parent = nullptr);
    ~QuitOnSignals() override;

private:
    void received();

    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
    bool quitting_ = false;
};

}  // namespace qtcore
