/*
 * Finds out which serial ports have a reader behind them by sending each opened port the probe
 * command and sorting the replies. probePorts first opens and probes the ports in turn, then waits
 * for them together, then classifies and closes them; renderPortReports turns the result into
 * text. Replies and open errors gather in one ProbeDelegate, keyed by port. The wait runs a Qt
 * event loop, so a QCoreApplication must exist.
 */
#include "cli/port_probe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <iostream>
#include <map>

#include "app/port_advice.h"
#include "link/command_sender.h"
#include "protocol/commands.h"
#include "serial_qt/qt_port_registry.h"
#include "qtcore/timing.h"

namespace cli {

namespace {

// Writes to standard error, which keeps the command trace out of the program's standard output.
class Console : public ui::Console {
public:
    bool verbose = false;
    void line(const std::string& text) override {
        if (verbose) std::cerr << text << std::endl;
    }
};

class ProbeDelegate : public serial::PortDelegate {
public:
    std::map<serial::Port*, std::string> replies;
    std::map<serial::Port*, serial::PortError> openErrors;
    void onPortOpened(serial::Port&) override {}
    // Appends, because a reply can arrive in several pieces.
    void onDataReceived(serial::Port& port, std::string_view bytes) override { replies[&port].append(bytes); }
    void onPortRemoved(serial::Port&) override {}
    void onPortError(serial::Port& port, const serial::PortError& error) override {
        // Keeps the first open error of a port; the second attempt to open does not replace it.
        if (error.operation == serial::PortError::Operation::Open && !openErrors.count(&port))
            openErrors[&port] = error;
    }
};

// A carriage return marks a complete reply; text without one still counts as waiting.
bool answered(const std::string& reply) { return reply.find('\r') != std::string::npos; }

// As the dispatcher tells it: the probe's success reply, or "er18".
bool isReaderReply(const std::string& reply) {
    return reply.find(protocol::reply::kProbeAnswer) != std::string::npos ||
           reply.find(protocol::reply::kProbeFault) != std::string::npos;
}

}  // namespace

std::vector<PortReport> probePorts(bool verbose) {
    serial_qt::QtPortRegistry registry;
    Console console;
    console.verbose = verbose;
    qtcore::QtPause pause;
    ProbeDelegate delegate;
    const serial::PortList ports = registry.availablePorts();
    for (const serial::PortPtr& port : ports) {
        port->setDelegate(&delegate);
        port->open();
        if (!port->isOpen()) port->open();   // a second attempt, as at start-up
        if (!port->isOpen()) continue;
        // Both replies collect in one string, and the first carriage return is enough to end the
        // wait for this port.
        serial::sendCommand(port.get(), protocol::command::kProbe, console, pause);
        serial::sendCommand(port.get(), protocol::command::kProbe, console, pause);
    }
    // The answers, for as long as the start-up would wait at most.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000) {
        // Starts afresh on each pass. If one port answers at once and another stays silent, the
        // loop runs the full 2000 ms.
        bool all = true;
        // A port that would not open tells why from the link's own thread,
        // a moment later (the reason names a busy port's holder).
        for (const serial::PortPtr& port : ports)
            if (port->isOpen() ? !answered(delegate.replies[port.get()]) : !delegate.openErrors.count(port.get()))
                all = false;
        if (all) break;
        // Handles events for about 20 ms per pass; a plain sleep would hold up whatever this
        // thread has to deliver.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    std::vector<PortReport> reports;
    for (const serial::PortPtr& port : ports) {
        // NoAnswer stands unless a test below replaces it.
        PortReport r{port->name(), port->path(), port->stableName(), PortReport::Status::NoAnswer, {}};
        const std::string& reply = delegate.replies[port.get()];
        if (!port->isOpen()) {
            r.status = PortReport::Status::NotOpened;
            const auto it = delegate.openErrors.find(port.get());
            r.detail = it == delegate.openErrors.end() ? port->name() + ": could not be opened"
                                                       : app::describeOpenFailure(port->name(), it->second);
        } else if (isReaderReply(reply)) {
            r.status = PortReport::Status::Reader;
        } else if (answered(reply)) {
            r.status = PortReport::Status::NotReader;
        }
        // The delegate is a local object, so no port may keep a pointer to it after the return.
        port->setDelegate(nullptr);
        port->close();
        reports.push_back(r);
    }
    return reports;
}

std::string renderPortReports(const std::vector<PortReport>& reports) {
    std::string out;
    for (const PortReport& r : reports) {
        std::string status;
        switch (r.status) {
        case PortReport::Status::Reader: status = "reader"; break;
        case PortReport::Status::NotReader: status = "not a reader"; break;
        case PortReport::Status::NoAnswer: status = "no answer"; break;
        case PortReport::Status::NotOpened: status = "not opened: " + r.detail; break;
        }
        // Four fields separated by tabs; "-" keeps the third from being empty.
        out += r.name + '\t' + r.path + '\t' + (r.stableName.empty() ? "-" : r.stableName) + '\t' + status + '\n';
    }
    return out;
}

}  // namespace cli
