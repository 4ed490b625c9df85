/*
 * Finds out whether a D-Bus session bus really responds, by connecting to it and starting the
 * authentication handshake. The address text comes from the environment or the user's runtime
 * folder and is parsed into endpoints, which are then tried in order until one replies. Sockets
 * are non-blocking, and waits on them go through poll with a shared deadline per endpoint.
 * Failures travel back as a reason text rather than as exceptions.
 */
#include "desktop_qt/bus_check.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace desktop_qt {

namespace {

using Clock = std::chrono::steady_clock;

// Turns %XX escapes into bytes, so "%2Ftmp" becomes "/tmp". A '%' with fewer than two characters
// after it is copied as it stands.
std::string unescaped(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            const std::string hex = value.substr(i + 1, 2);
            char* end = nullptr;
            const long code = std::strtol(hex.c_str(), &end, 16);
            if (hex.size() == 2 && end == hex.c_str() + 2) {
                out += static_cast<char>(code);
                i += 2;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

// Empty parts are kept: "a;;b" gives "a", "", "b", and empty text gives one empty part. The caller
// has to skip them. After the last part, `at` becomes size + 1, which ends the loop.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find(separator, at), text.size());
        parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// Never negative, because poll takes a negative timeout as waiting forever; 0 makes it check once
// and return.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The time left is worked out again after an interrupting signal, so signals cannot stretch the
// wait past the deadline. An error or hang-up without the requested event counts as not ready.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, remainingMs(deadline));
        if (n < 0 && errno == EINTR) continue;
        return n > 0 && (p.revents & events);
    }
}

// Connects without blocking past the deadline; -1 with the reason otherwise.
int connectTo(const sockaddr* address, socklen_t length, int family, Clock::time_point deadline, std::string& reason) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    if (::connect(fd, address, length) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN) {
            reason = std::strerror(errno);
            ::close(fd);
            return -1;
        }
        int error = 0;
        socklen_t size = sizeof error;
        // Writability only says that the attempt has ended; SO_ERROR says how. On a timeout
        // `error` is still 0, which selects the general reason below.
        if (!waitFor(fd, POLLOUT, deadline) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error) {
            reason = error ? std::strerror(error) : "the bus does not take the connection";
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

// The client's first words: a zero byte, then an AUTH without a mechanism,
// which every bus answers with the list of those it takes.
bool answers(int fd, Clock::time_point deadline, std::string& reason) {
    static const char hello[] = "\0AUTH\r\n";
    // The length comes from sizeof because the text starts with a zero byte, where strlen would
    // stop at 0. Less the terminator, 7 bytes are sent. MSG_NOSIGNAL turns a closed peer into an
    // error return instead of a SIGPIPE that could end the process.
    if (::send(fd, hello, sizeof hello - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof hello - 1)) {
        reason = std::strerror(errno);
        return false;
    }
    if (!waitFor(fd, POLLIN, deadline)) {
        reason = "the session bus does not answer";
        return false;
    }
    char reply[64];
    // Any byte received counts as an answer; the content is not examined.
    if (::recv(fd, reply, sizeof reply, 0) <= 0) {
        reason = "the session bus closed the connection";
        return false;
    }
    return true;
}

// Connects by the endpoint's kind, then requires a reply on that connection. Whenever it returns
// false, `reason` has been set by the step that failed.
bool check(const BusEndpoint& endpoint, Clock::time_point deadline, std::string& reason) {
    int fd = -1;
    if (endpoint.kind == BusEndpoint::Kind::Tcp) {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (const int error = ::getaddrinfo(endpoint.host.c_str(), endpoint.port.c_str(), &hints, &found); error != 0) {
            reason = ::gai_strerror(error);
            return false;
        }
        // A host name may resolve to several addresses; they are tried until one connects, all
        // under the same deadline.
        for (addrinfo* a = found; a && fd < 0; a = a->ai_next)
            fd = connectTo(a->ai_addr, a->ai_addrlen, a->ai_family, deadline, reason);
        ::freeaddrinfo(found);
    } else {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const bool abstract = endpoint.kind == BusEndpoint::Kind::UnixAbstract;
        // A path leaves room for its terminator. An abstract name also gives up the first byte,
        // which must stay zero to mark it as abstract.
        const size_t room = sizeof address.sun_path - (abstract ? 1 : 0) - 1;
        if (endpoint.path.size() > room) {
            reason = "the bus address is too long";
            return false;
        }
        endpoint.path.copy(address.sun_path + (abstract ? 1 : 0), endpoint.path.size());
        // An abstract name is delimited by this length alone, so it must be exact: any extra zero
        // byte would become part of the name. A path counts its terminator instead. With sun_path
        // at offset 2, "/run/bus" gives 2 + 8 + 1 = 11 and abstract "bus" gives 2 + 1 + 3 = 6.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) +
                                                   endpoint.path.size() + (abstract ? 0 : 1));
        fd = connectTo(reinterpret_cast<const sockaddr*>(&address), length, AF_UNIX, deadline, reason);
    }
    if (fd < 0) return false;
    const bool ok = answers(fd, deadline, reason);
    ::close(fd);
    return ok;
}

}  // namespace

// Splits on ';', then ',', then the first '=', and unescapes only the value, so an escaped
// separator stays inside it. "unix:path=/run/bus,guid=1f;tcp:port=99" yields the path "/run/bus"
// and localhost port 99; the guid is ignored.
BusAddresses parseBusAddresses(const std::string& text) {
    BusAddresses out;
    for (const std::string& address : split(text, ';')) {
        if (address.empty()) continue;
        const size_t colon = address.find(':');
        const std::string transport = address.substr(0, colon);
        BusEndpoint endpoint;
        bool usable = false;
        if (colon != std::string::npos) {
            for (const std::string& pair : split(address.substr(colon + 1), ',')) {
                const size_t eq = pair.find('=');
                if (eq == std::string::npos) continue;
                const std::string key = pair.substr(0, eq), value = unescaped(pair.substr(eq + 1));
                if (transport == "unix" && key == "path") endpoint = {BusEndpoint::Kind::UnixPath, value, {}, {}}, usable = true;
                if (transport == "unix" && key == "abstract")
                    endpoint = {BusEndpoint::Kind::UnixAbstract, value, {}, {}}, usable = true;
                if (transport == "tcp" && key == "host") endpoint.host = value;
                if (transport == "tcp" && key == "port") endpoint.port = value;
            }
        }
        // Decided after all pairs are read, since host and port may come in either order. The port
        // is required, the host is not.
        if (transport == "tcp" && !endpoint.port.empty()) {
            endpoint.kind = BusEndpoint::Kind::Tcp;
            if (endpoint.host.empty()) endpoint.host = "localhost";
            usable = true;
        }
        // An address of another transport, or without the keys needed, is not dropped silently:
        // the flag tells the caller that the endpoints are not the whole list.
        if (usable) out.endpoints.push_back(endpoint);
        else out.unchecked = true;
    }
    return out;
}

BusCheck checkBus(const BusAddresses& addresses, std::chrono::milliseconds limit) {
    BusCheck result;
    if (addresses.endpoints.empty()) {
        result.reason = "no session bus";
        return result;
    }
    for (const BusEndpoint& endpoint : addresses.endpoints) {
        // Each endpoint gets the full limit afresh, so several silent ones add up. If none
        // answers, the reason left is that of the last one tried.
        if (check(endpoint, Clock::now() + limit, result.reason)) {
            result.answered = true;
            result.reason.clear();
            return result;
        }
    }
    return result;
}

// A non-empty variable settles the matter, even when nothing usable can be parsed from it; the
// runtime folder is looked at only without one.
BusAddresses sessionBusAddresses() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return parseBusAddresses(address);
    // Where the library looks next: the user's runtime folder.
    BusAddresses out;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string path = std::string(runtime) + "/bus";
        struct stat st {};
        // Added only if a socket exists there; otherwise the list stays empty and checkBus reports
        // that there is no session bus.
        if (::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            out.endpoints.push_back({BusEndpoint::Kind::UnixPath, path, {}, {}});
    }
    return out;
}

}  // namespace desktop_qt
