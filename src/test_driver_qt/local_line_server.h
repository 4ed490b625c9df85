#pragma once
// A Unix-domain socket that takes requests a line at a time and answers
// each with one line, on the main loop; the next request is read only once
// the client has taken the answer. Plain POSIX with socket notifiers,
// so the program needs no network library for it. The socket is made for
// the current user only.
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;

namespace test_driver_qt {

class LocalLineServer : public QObject {
public:
    using Handler = std::function<std::string(const std::string& line)>;

    explicit LocalLineServer(Handler handler, QObject* parent = nullptr);
    ~LocalLineServer() override;

    // The longest request line; a client that sends more is dropped.
    static constexpr size_t kLineLimit = 64 * 1024;

    // Listens at `path`, replacing a socket left there; refuses a path that
    // holds anything else. False, with one line on standard error, on failure.
    bool listen(const QString& path);

private:
    struct Client;
    void accept();
    void read(int fd);
    void write(int fd);
    void handleLines(int fd);
    bool flush(int fd);
    void drop(int fd);
    bool refuse(const std::string& reason);

    Handler handler_;
    int listener_ = -1;
    std::string path_;
    QSocketNotifier* acceptNotifier_ = nullptr;
    std::map<int, std::unique_ptr<Client>> clients_;
};

}  // namespace test_driver_qt
