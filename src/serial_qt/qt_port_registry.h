#pragma once
// The serial ports of the machine, followed by the device paths named in
// PLATEREADER_PORTS (colon-separated; virtual serial ports such as the
// simulated reader or a serial-over-network bridge). PLATEREADER_NO_SYSTEM_PORTS=1
// leaves the machine's own ports out. A watcher notices, once a second,
// ports that appear or vanish; for a named path, the path (or the symlink
// there) appearing or disappearing counts as plugging in or pulling.
#include <QObject>
#include <QTimer>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/port.h"

namespace serial_qt {

class QtSerialPort;

inline constexpr const char* kPortsVariable = "PLATEREADER_PORTS";
inline constexpr const char* kNoSystemPortsVariable = "PLATEREADER_NO_SYSTEM_PORTS";

class QtPortRegistry : public QObject, public serial::PortRegistry {
    Q_OBJECT
public:
    // Reads the environment, notes the ports present now and starts watching.
    explicit QtPortRegistry(QObject* parent = nullptr);
    ~QtPortRegistry() override;

    // The machine's ports in the system's order, then every named path
    // (also one that is not there yet, so that opening it tells why). One
    // path is always the same Port object.
    serial::PortList availablePorts() override;
    void addObserver(serial::PortsObserver* observer) override;
    void removeObserver(serial::PortsObserver* observer) override;

    // When the application quits: every port that has a delegate is
    // reported removed to it, then closed.
    void reportAllRemovedAtExit();

    // What the watcher does every second. Vanished ports are reported
    // removed to their delegates first, then the observers hear of them;
    // all of it through the modal gate.
    void checkForChanges();

private:
    struct SystemPort {
        std::string path;
        std::string name;
    };

    std::shared_ptr<QtSerialPort> portFor(const std::string& path, const std::string& name = {});
    const std::vector<SystemPort>& systemPorts();
    // The paths of the ports present now, in listing order.
    std::vector<std::string> presentPaths();
    void notify(bool connected, serial::PortList ports);

    std::vector<std::string> namedPaths_;
    bool withSystemPorts_ = true;
    std::map<std::string, std::shared_ptr<QtSerialPort>> ports_;
    std::vector<std::string> creationOrder_;
    std::vector<std::string> present_;
    std::vector<SystemPort> systemPorts_;
    bool systemListed_ = false;
    timespec devStamp_{};
    int relistCount_ = 0;
    std::vector<serial::PortsObserver*> observers_;
    QTimer watcher_;
};

}  // namespace serial_qt
