/*
 * Passes reads from the callers to one thread that stores them, and hands the outcomes back.
 * jobs_, outcomes_, writing_ and ending_ are shared under mutex_; wake_ tells the thread of work
 * or of the end, and settled_ tells finish() that nothing is left to write.
 */
#include "archive_qt/archive_writer.h"

#include "archive_qt/archive_sql.h"

namespace archive_qt {

// thread_ is declared last, so run() starts once the mutex, the conditions and the queue exist.
ArchiveWriter::ArchiveWriter(ArchiveTarget target, std::function<void()> written)
    : target_(std::move(target)), written_(std::move(written)), thread_([this] { run(); }) {}

ArchiveWriter::~ArchiveWriter() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ArchiveWriter::add(core::ReadOut readOut, storage::Provenance provenance, bool queueForServer,
                        std::string serverKey) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(readOut), std::move(provenance), queueForServer, std::move(serverKey)});
    }
    wake_.notify_one();
}

std::vector<ArchiveWriter::Outcome> ArchiveWriter::takeOutcomes() {
    const std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

void ArchiveWriter::finish() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return jobs_.empty() && !writing_; });
}

void ArchiveWriter::run() {
    // The connection lives and ends on this thread.
    SqlArchive archive(target_, false);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        // What is queued is written before the end.
        if (jobs_.empty()) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before the lock is let go: the queue may be empty by now, and finish() would
        // otherwise return while this read is still being stored.
        writing_ = true;
        lock.unlock();
        archive.setQueueForServer(job.queueForServer);
        archive.setServerKey(job.serverKey);
        const storage::Result<std::string> stored = archive.store(job.readOut, job.provenance);
        lock.lock();
        outcomes_.push_back({std::move(job.readOut), stored.fault});
        writing_ = false;
        if (jobs_.empty()) settled_.notify_all();
        lock.unlock();
        // Called unlocked, since written_ may call takeOutcomes(), which takes the same mutex.
        if (written_) written_();
        lock.lock();
    }
    settled_.notify_all();
}

}  // namespace archive_qt
