#pragma once
// One run of an observable command: the reader's side fills it in on the Qt
// main thread, the gRPC threads read it (status, progress, remaining time,
// intermediate responses, the result). Safe from any thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <grpcpp/support/status.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sila {

class Execution {
public:
    using Clock = std::chrono::steady_clock;
    enum class Status { Waiting, Running, Succeeded, Failed };

    struct Snapshot {
        Status status = Status::Waiting;
        double progress = 0.0;   // 0 … 1
        std::chrono::milliseconds remaining{0};
        unsigned version = 0;
        size_t intermediates = 0;
    };

    using Now = std::function<Clock::time_point()>;

    Execution(std::string uuid, std::string command, Now now = &Clock::now)
        : uuid_(std::move(uuid)), command_(std::move(command)), now_(std::move(now)) {}

    const std::string& uuid() const { return uuid_; }
    const std::string& command() const { return command_; }

    // The reader's side.
    void start(std::chrono::milliseconds expected);
    // A new estimate: so long from now on.
    void expectRemaining(std::chrono::milliseconds remaining);
    void addIntermediate(std::string serialized);
    void succeed(std::string serializedResponses);
    void fail(grpc::Status error);

    // The gRPC side.
    Snapshot snapshot() const;
    // Waits until something changed after `seen`, the run ended or `timeout` passed.
    Snapshot waitChange(unsigned seen, std::chrono::milliseconds timeout) const;
    bool finished() const;
    grpc::Status error() const;
    std::string responses() const;
    std::vector<std::string> intermediatesFrom(size_t index) const;

    std::atomic<bool> cancelRequested{false};

private:
    Snapshot snapshotLocked() const;
    void changed();   // with mutex_ held

    const std::string uuid_;
    const std::string command_;
    const Now now_;
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    Status status_ = Status::Waiting;
    Clock::time_point started_{};
    Clock::time_point expectedEnd_{};
    unsigned version_ = 0;
    // What a client was last told: a later, longer estimate never takes it back.
    mutable double progressTold_ = 0.0;
    std::vector<std::string> intermediates_;
    std::string responses_;
    grpc::Status error_;
};

// Every execution of this run of the server, by UUID.
class Executions {
public:
    std::shared_ptr<Execution> add(const std::string& command);
    std::shared_ptr<Execution> find(const std::string& uuid) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Execution>> byUuid_;
};

}  // namespace sila
