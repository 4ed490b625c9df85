#pragma once
// Whether a D-Bus bus answers at all, asked without the D-Bus library: the
// library, and Qt through it, waits without end for a bus that takes the
// connection and never says a word. This opens the socket the address
// names, starts the handshake and waits a short time for the first answer.
#include <chrono>
#include <string>
#include <vector>

namespace desktop_qt {

struct BusEndpoint {
    enum class Kind { UnixPath, UnixAbstract, Tcp } kind = Kind::UnixPath;
    std::string path;  // the socket's path or abstract name
    std::string host, port;
};

struct BusAddresses {
    std::vector<BusEndpoint> endpoints;
    // An address of a kind that cannot be checked this way (a launcher, a
    // process to run); the bus is then left to the library.
    bool unchecked = false;
};

// "unix:path=/run/user/1000/bus;tcp:host=localhost,port=1234", with the
// values percent-escaped as the address format has them.
BusAddresses parseBusAddresses(const std::string& text);

struct BusCheck {
    bool answered = false;
    std::string reason;  // why not, for the one line on standard error
};

// Tries each endpoint in turn; blocks up to `limit` for each. Run it off
// the main thread.
BusCheck checkBus(const BusAddresses& addresses, std::chrono::milliseconds limit);

// The session bus's addresses as the D-Bus library would find them.
BusAddresses sessionBusAddresses();

}  // namespace desktop_qt
