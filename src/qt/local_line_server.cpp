/*
 * Answers lines of text on a Unix socket, driven by the Qt event loop. listen() sets up the socket
 * and a notifier that leads to accept(), which gives each connection its own notifier leading to
 * read(). There complete lines go to handler_, and its answer is sent back with a newline.
 * clients_ holds the state of the open connections by descriptor, and drop() removes one when it
 * ends or fails.
 */
#include "qt/local_line_server.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ui_qt {

// pending holds the bytes received since the last complete line. The notifier belongs to the
// server as its QObject parent, so erasing a Client does not delete it.
struct LocalLineServer::Client {
    QSocketNotifier* notifier = nullptr;
    std::string pending;
};

LocalLineServer::LocalLineServer(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {}

LocalLineServer::~LocalLineServer() {
    for (auto& [fd, client] : clients_) ::close(fd);
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(path_.c_str());
    }
}

bool LocalLineServer::listen(const QString& path) {
    path_ = path.toStdString();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than the field, which leaves room for the terminating zero already
    // there from address{}.
    if (path_.size() >= sizeof address.sun_path) return false;
    path_.copy(address.sun_path, path_.size());

    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return false;
    ::unlink(path_.c_str());
    // Only the current user may connect: the socket is made without any
    // permission for others.
    const mode_t old = ::umask(0077);
    const bool bound = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(old);
    if (!bound || ::listen(listener_, 4) != 0) {
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    acceptNotifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, [this] { accept(); });
    return true;
}

void LocalLineServer::accept() {
    for (;;) {
        // Takes all waiting connections in one go; the listener is non-blocking, so the loop ends
        // when none is left.
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        auto client = std::make_unique<Client>();
        client->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(client->notifier, &QSocketNotifier::activated, this, [this, fd] { read(fd); });
        clients_[fd] = std::move(client);
    }
}

void LocalLineServer::read(int fd) {
    auto it = clients_.find(fd);
    if (it == clients_.end()) return;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // Zero bytes mean that the peer has closed. EAGAIN and EINTR only mean no data this time, and
    // the connection stays.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return drop(fd);
    if (n < 0) return;
    it->second->pending.append(buf, static_cast<size_t>(n));
    size_t nl;
    // One read may bring several lines or part of one: "a\nb\nc" gives two answers and leaves "c"
    // pending. The client is looked up afresh each round, so the loop does not rely on the
    // iterator after handler_ has run.
    while (clients_.count(fd) && (nl = clients_[fd]->pending.find('\n')) != std::string::npos) {
        const std::string line = clients_[fd]->pending.substr(0, nl);
        clients_[fd]->pending.erase(0, nl + 1);
        const std::string answer = handler_(line) + "\n";
        // Answers are short; the socket takes them whole.
        size_t sent = 0;
        while (sent < answer.size()) {
            // With MSG_NOSIGNAL a peer that has gone gives an error here instead of a SIGPIPE,
            // which would end the program.
            const ssize_t w = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (w < 0 && errno == EAGAIN) continue;
            if (w <= 0) return drop(fd);
            sent += static_cast<size_t>(w);
        }
    }
}

void LocalLineServer::drop(int fd) {
    auto it = clients_.find(fd);
    if (it == clients_.end()) return;
    // Disabled before the descriptor is closed, because the system may reuse its number. Deletion
    // is deferred, as drop() can run inside this notifier's own signal.
    it->second->notifier->setEnabled(false);
    it->second->notifier->deleteLater();
    ::close(fd);
    clients_.erase(it);
}

}  // namespace ui_qt
