#pragma once
// Writes reads to the local archive file on a thread of its own, in the
// order they were given, each in its own transaction with a full sync: the
// dialogue never waits for the disk. The thread has its own connection to
// the file. Destroying the writer (or finish()) writes what is queued first.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archive_qt/archive_database.h"
#include "storage/archive.h"

namespace archive_qt {

class ArchiveWriter {
public:
    // How one queued read went: no fault when it is in the file.
    struct Outcome {
        core::ReadOut readOut;
        storage::Fault fault;
    };

    // `written` is called on the writer's thread after each read; the
    // outcomes are then ready for takeOutcomes().
    ArchiveWriter(ArchiveTarget target, std::function<void()> written);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Queues the read (its id set); `serverKey` as for SqlArchive, and
    // whether it goes in the outbox, as they are when the read arrives.
    void add(core::ReadOut readOut, storage::Provenance provenance, bool queueForServer, std::string serverKey);
    // The outcomes since the last call, oldest first.
    std::vector<Outcome> takeOutcomes();
    // Returns once every read queued so far has been written or has failed.
    void finish();

private:
    struct Job {
        core::ReadOut readOut;
        storage::Provenance provenance;
        bool queueForServer = false;
        std::string serverKey;
    };
    void run();

    ArchiveTarget target_;
    std::function<void()> written_;
    std::mutex mutex_;
    std::condition_variable wake_;     // a job came, or the end
    std::condition_variable settled_;  // the queue is empty and nothing is being written
    std::deque<Job> jobs_;
    std::vector<Outcome> outcomes_;
    bool writing_ = false;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace archive_qt
