#pragma once
// What the controller needs of the serial-port library.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace serial {

class Port;

struct PortError {
    enum class Operation { Open, Configure, ModemLines, Write, Read, Close };
    enum class Kind { PermissionDenied, Busy, NotFound, Unsupported, Other };
    Operation operation = Operation::Open;
    Kind kind = Kind::Other;
    int code = 0;              // the library's or system's error code
    std::string description;   // the system's reason, e.g. "Permission denied"
    std::string path;          // device path

    // Full rendering for the console: domain, code, message and path.
    std::string text() const;
};

// Receives every callback of a port, on the main thread.
class PortDelegate {
public:
    virtual ~PortDelegate() = default;
    virtual void onPortOpened(Port& port) = 0;
    virtual void onDataReceived(Port& port, std::string_view bytes) = 0;
    virtual void onPortRemoved(Port& port) = 0;
    virtual void onPortError(Port& port, const PortError& error) = 0;
};

class Port {
public:
    virtual ~Port() = default;
    // The device's terminal name, e.g. "ttyUSB0".
    virtual std::string name() const = 0;
    virtual std::string path() const = 0;
    // A name that stays with the adapter (a /dev/serial/by-id link), or "".
    virtual std::string stableName() const { return {}; }

    virtual bool isOpen() const = 0;
    // Opens with the reader's line settings; does nothing when open already.
    // A failure is reported through onPortError.
    virtual void open() = 0;
    virtual void close() = 0;
    // Writes all bytes; false on failure (which also fires onPortError).
    virtual bool send(std::string_view bytes) = 0;

    virtual void setDelegate(PortDelegate* delegate) = 0;
    virtual PortDelegate* delegate() const = 0;
};

using PortPtr = std::shared_ptr<Port>;
using PortList = std::vector<PortPtr>;

class PortsObserver {
public:
    virtual ~PortsObserver() = default;
    virtual void serialPortsWereConnected(const PortList& ports) = 0;
    virtual void serialPortsWereDisconnected(const PortList& ports) = 0;
};

// The machine's serial ports; watches for ports that appear and vanish.
class PortRegistry {
public:
    virtual ~PortRegistry() = default;
    virtual PortList availablePorts() = 0;
    virtual void addObserver(PortsObserver* observer) = 0;
    virtual void removeObserver(PortsObserver* observer) = 0;
};

// "[ttyUSB0, ttyUSB1]"
std::string describePortList(const PortList& ports);

}  // namespace serial
