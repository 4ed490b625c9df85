#include "test_driver_qt/local_line_server.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace test_driver_qt {

// One connection. While an answer waits for the client to take it, no
// further request is read or handled: a client that does not read holds
// only itself up, and nothing piles up here.
struct LocalLineServer::Client {
    QSocketNotifier* readable = nullptr;
    QSocketNotifier* writable = nullptr;
    std::string pending;   // received, not yet handled
    std::string answer;    // handled, not yet sent
};

LocalLineServer::LocalLineServer(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {}

LocalLineServer::~LocalLineServer() {
    for (auto& [fd, client] : clients_) ::close(fd);
    if (listener_ >= 0) {
        ::close(listener_);
        struct stat st {};
        if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path_.c_str());
    }
}

bool LocalLineServer::listen(const QString& path) {
    path_ = path.toStdString();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path) return refuse("the path is too long");
    path_.copy(address.sun_path, path_.size());

    // Only a socket left behind by an earlier run is replaced; anything
    // else at that path belongs to somebody and stays.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) return refuse("it exists and is not a socket");
        ::unlink(path_.c_str());
    }

    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return refuse(std::strerror(errno));
    // Only the current user may connect: the socket is made without any
    // permission for others.
    const mode_t old = ::umask(0077);
    const bool bound = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(old);
    if (!bound || ::listen(listener_, 4) != 0) {
        const int error = errno;
        ::close(listener_);
        listener_ = -1;
        return refuse(std::strerror(error));
    }
    acceptNotifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, [this] { accept(); });
    return true;
}

bool LocalLineServer::refuse(const std::string& reason) {
    std::fprintf(stderr, "Not listening at %s: %s\n", path_.c_str(), reason.c_str());
    path_.clear();
    return false;
}

void LocalLineServer::accept() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        auto client = std::make_unique<Client>();
        client->readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        client->writable = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        client->writable->setEnabled(false);
        connect(client->readable, &QSocketNotifier::activated, this, [this, fd] { read(fd); });
        connect(client->writable, &QSocketNotifier::activated, this, [this, fd] { write(fd); });
        clients_[fd] = std::move(client);
    }
}

void LocalLineServer::read(int fd) {
    auto it = clients_.find(fd);
    if (it == clients_.end()) return;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return drop(fd);
    if (n < 0) return;
    it->second->pending.append(buf, static_cast<size_t>(n));
    handleLines(fd);
}

void LocalLineServer::handleLines(int fd) {
    for (;;) {
        auto it = clients_.find(fd);
        if (it == clients_.end()) return;
        Client& client = *it->second;
        const size_t nl = client.pending.find('\n');
        if (nl == std::string::npos) {
            // A request is a short line; a client that sends more without
            // ending it is not one of ours.
            if (client.pending.size() > kLineLimit) drop(fd);
            return;
        }
        const std::string line = client.pending.substr(0, nl);
        client.pending.erase(0, nl + 1);
        std::string answer = handler_(line) + "\n";
        // The handler may have run an event loop in which the client went.
        it = clients_.find(fd);
        if (it == clients_.end()) return;
        it->second->answer = std::move(answer);
        if (!flush(fd)) return;   // dropped, or waiting for the client to read
    }
}

void LocalLineServer::write(int fd) {
    if (flush(fd)) handleLines(fd);
}

// Sends what the answer holds; true once it is all gone. Otherwise reading
// stops and the socket is watched until it takes more.
bool LocalLineServer::flush(int fd) {
    auto it = clients_.find(fd);
    if (it == clients_.end()) return false;
    Client& client = *it->second;
    while (!client.answer.empty()) {
        const ssize_t w = ::send(fd, client.answer.data(), client.answer.size(), MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            client.readable->setEnabled(false);
            client.writable->setEnabled(true);
            return false;
        }
        if (w <= 0) {
            drop(fd);
            return false;
        }
        client.answer.erase(0, static_cast<size_t>(w));
    }
    client.writable->setEnabled(false);
    client.readable->setEnabled(true);
    return true;
}

void LocalLineServer::drop(int fd) {
    auto it = clients_.find(fd);
    if (it == clients_.end()) return;
    for (QSocketNotifier* notifier : {it->second->readable, it->second->writable}) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    ::close(fd);
    clients_.erase(it);
}

}  // namespace test_driver_qt
