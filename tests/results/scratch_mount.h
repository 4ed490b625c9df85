#pragma once
// A small tmpfs mounted on a folder for the time of a test, to make a volume
// that is full or read-only even for root. Mounting needs CAP_SYS_ADMIN;
// without it ok() is false and the test skips.
#include <string>
#include <sys/mount.h>

namespace results_test {

class ScratchMount {
public:
    ScratchMount(std::string folder, std::string options)
        : folder_(std::move(folder)), options_(std::move(options)) {
        ok_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
    }
    ~ScratchMount() {
        if (ok_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool ok() const { return ok_; }
    bool remountReadOnly() {
        return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0;
    }

private:
    std::string folder_;
    std::string options_;
    bool ok_ = false;
};

}  // namespace results_test
