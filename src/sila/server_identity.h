#pragma once
// Who this server is: its name (settable, kept) and its UUID (made once,
// kept for good), in `$XDG_CONFIG_HOME/PlateReader/SiLA.conf`.
#include <mutex>
#include <string>

namespace sila {

class ServerIdentity {
public:
    // The folder of the configuration: the file, the certificate and its key.
    static std::string configFolder();

    ServerIdentity();   // loads, making and keeping a UUID when none is kept
    std::string name() const;
    std::string uuid() const { return uuid_; }
    // False when the name could not be kept (it is still used).
    bool setName(const std::string& name);

    static constexpr const char* kDefaultName = "Plate Reader";
    static constexpr const char* kType = "PlateReader";

private:
    mutable std::mutex mutex_;
    std::string path_;
    std::string name_;
    std::string uuid_;
};

}  // namespace sila
