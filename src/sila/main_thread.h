#pragma once
// Carrying work from a gRPC thread to the Qt main thread, where the
// controller lives. While the dialogue pauses, posted work waits its turn.
#include <QMetaObject>
#include <QObject>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace sila {

inline void post(QObject* target, std::function<void()> work) {
    QMetaObject::invokeMethod(target, std::move(work), Qt::QueuedConnection);
}

// Runs `work` on the main thread and waits for its value; nothing when the
// main thread did not come to it within `patience`.
template <typename T>
std::optional<T> ask(QObject* target, std::function<T()> work, std::chrono::milliseconds patience) {
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> answer = promise->get_future();
    post(target, [promise, work = std::move(work)] { promise->set_value(work()); });
    if (answer.wait_for(patience) != std::future_status::ready) return std::nullopt;
    return answer.get();
}

}  // namespace sila
