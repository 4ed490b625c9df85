/*
 * Keeps one port object per device path and works out what was plugged in or pulled by comparing
 * the paths present now with those of the last check. The timer and availablePorts both go through
 * checkForChanges, which updates the ports first and then tells the observers through the modal
 * gate. The machine's ports come from a cached list that is refreshed when /dev changes. Named
 * paths are merged in by resolved device, so a link to a listed port does not appear twice.
 */
#include "serial_qt/qt_port_registry.h"

#include <QPointer>
#include <QSerialPortInfo>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sys/stat.h>

#include "serial_qt/qt_serial_port.h"
#include "qtcore/modal_gate.h"

namespace serial_qt {

namespace {

constexpr int kWatchIntervalMs = 1000;
// Looks after a change in /dev: the node can come before the rest of the device.
constexpr int kRelistAfterChange = 3;

// Empty parts and repeats are dropped, and the first occurrence sets the order: "/a::/b:/a" gives
// /a and /b. Without a further colon, end becomes the text's length, so at moves one past it and
// the loop ends.
std::vector<std::string> splitPaths(const char* value) {
    std::vector<std::string> out;
    if (!value) return out;
    std::string rest = value;
    size_t at = 0;
    while (at <= rest.size()) {
        const size_t end = std::min(rest.find(':', at), rest.size());
        std::string path = rest.substr(at, end - at);
        if (!path.empty() && std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
        at = end + 1;
    }
    return out;
}

// Follows symlinks: a link whose device has gone counts as absent.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// A path that cannot be resolved stands for itself, so a named path whose device is absent can
// still be compared and listed.
std::string canonical(const std::string& path) {
    std::error_code ec;
    const auto resolved = std::filesystem::canonical(path, ec);
    return ec ? path : resolved.string();
}

bool contains(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

}  // namespace

QtPortRegistry::QtPortRegistry(QObject* parent)
    : QObject(parent),
      namedPaths_(splitPaths(std::getenv(kPortsVariable))) {
    const char* noSystem = std::getenv(kNoSystemPortsVariable);
    withSystemPorts_ = !(noSystem && std::string(noSystem) == "1");
    // Taken before the timer starts, so ports that are there at startup are the baseline and not
    // reported as newly connected.
    present_ = presentPaths();
    watcher_.setInterval(kWatchIntervalMs);
    connect(&watcher_, &QTimer::timeout, this, &QtPortRegistry::checkForChanges);
    watcher_.start();
}

QtPortRegistry::~QtPortRegistry() = default;

serial::PortList QtPortRegistry::availablePorts() {
    checkForChanges();  // also brings the list of the machine's ports up to date
    serial::PortList out;
    std::set<std::string> devices;
    if (withSystemPorts_) {
        for (const SystemPort& system : systemPorts_) {
            out.push_back(portFor(system.path, system.name));
            devices.insert(canonical(system.path));
        }
    }
    for (const std::string& path : namedPaths_) {
        // A named link to one of the machine's ports is that port.
        if (devices.count(canonical(path))) continue;
        out.push_back(portFor(path));
    }
    return out;
}

void QtPortRegistry::addObserver(serial::PortsObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void QtPortRegistry::removeObserver(serial::PortsObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void QtPortRegistry::reportAllRemovedAtExit() {
    for (const std::string& path : creationOrder_) {
        auto it = ports_.find(path);
        if (it != ports_.end()) it->second->reportRemovedAtExit();
    }
}

void QtPortRegistry::checkForChanges() {
    const std::vector<std::string> now = presentPaths();
    serial::PortList appeared, vanished;
    for (const std::string& path : present_)
        if (!contains(now, path)) vanished.push_back(portFor(path));
    for (const std::string& path : now)
        if (!contains(present_, path)) appeared.push_back(portFor(path));
    // Stored before anyone is told: a callback that asks for availablePorts comes back into this
    // method, and must not find the same change a second time.
    present_ = now;

    // The casts hold because both lists were filled by portFor, which creates nothing but
    // QtSerialPort objects.
    for (const serial::PortPtr& port : vanished) static_cast<QtSerialPort&>(*port).deviceGone();
    for (const serial::PortPtr& port : appeared) static_cast<QtSerialPort&>(*port).devicePresent();
    if (!vanished.empty()) notify(false, std::move(vanished));
    if (!appeared.empty()) notify(true, std::move(appeared));
}

// Entries stay in ports_ after a device vanishes, so a path that comes back gets the same object,
// with its delegate still set. A name counts only at creation; if neither the caller nor the
// system list has one, QtSerialPort derives it from the path.
std::shared_ptr<QtSerialPort> QtPortRegistry::portFor(const std::string& path, const std::string& name) {
    auto it = ports_.find(path);
    if (it != ports_.end()) return it->second;
    std::string portName = name;
    for (const SystemPort& system : systemPorts_)
        if (portName.empty() && system.path == path) portName = system.name;
    auto port = std::make_shared<QtSerialPort>(path, portName);
    ports_.emplace(path, port);
    // ports_ is sorted by path, so the order of creation, which the reports at exit follow, needs
    // its own list.
    creationOrder_.push_back(path);
    return port;
}

const std::vector<QtPortRegistry::SystemPort>& QtPortRegistry::systemPorts() {
    // Listing the machine's ports costs milliseconds; a port that comes or
    // goes adds or removes its node in /dev, so list again only then, and a
    // few times more while the system finishes setting the device up.
    struct stat dev {};
    const bool statted = ::stat("/dev", &dev) == 0;
    // When /dev cannot be examined, every call counts as a change and lists again, rather than
    // trusting an old list.
    const bool changed = !statted || dev.st_mtim.tv_sec != devStamp_.tv_sec ||
                         dev.st_mtim.tv_nsec != devStamp_.tv_nsec;
    if (changed) {
        if (statted) devStamp_ = dev.st_mtim;
        // The first call lists once. After a later change the count is 3: this call lists and
        // leaves 2, the next two bring it to 0, and from then on the cached list is returned until
        // /dev changes again. A new change during that time sets the count back to 3.
        relistCount_ = systemListed_ ? kRelistAfterChange : 1;
    }
    if (relistCount_ == 0) return systemPorts_;
    --relistCount_;
    systemListed_ = true;
    systemPorts_.clear();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        systemPorts_.push_back({info.systemLocation().toStdString(), info.portName().toStdString()});
    return systemPorts_;
}

std::vector<std::string> QtPortRegistry::presentPaths() {
    std::vector<std::string> out;
    std::set<std::string> devices;
    if (withSystemPorts_) {
        for (const SystemPort& system : systemPorts()) {
            out.push_back(system.path);
            // The resolved paths serve only to recognise named duplicates, so the lookups are
            // skipped when no paths are named.
            if (!namedPaths_.empty()) devices.insert(canonical(system.path));
        }
    }
    for (const std::string& path : namedPaths_)
        if (exists(path) && !devices.count(canonical(path))) out.push_back(path);
    return out;
}

void QtPortRegistry::notify(bool connected, serial::PortList ports) {
    // The gate may run the delivery later, when the registry could already be gone; the guarded
    // pointer turns it into nothing then.
    QPointer<QtPortRegistry> self(this);
    qtcore::ModalGate::instance().deliver([self, connected, ports = std::move(ports)] {
        if (!self) return;
        // The loop runs over a copy because an observer may add or remove observers while being
        // told. One added meanwhile first hears of the next change.
        const auto observers = self->observers_;
        for (serial::PortsObserver* observer : observers) {
            // An observer may go away while an earlier one is told.
            if (!self || std::find(self->observers_.begin(), self->observers_.end(), observer) ==
                             self->observers_.end())
                continue;
            if (connected)
                observer->serialPortsWereConnected(ports);
            else
                observer->serialPortsWereDisconnected(ports);
        }
    });
}

}  // namespace serial_qt
