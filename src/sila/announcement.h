#pragma once
// The server announced on the local network through Avahi (DNS-SD service
// `_sila._tcp`, instance name the server UUID, TXT: version, server name,
// description), for as long as this object lives.
#include <string>

struct AvahiThreadedPoll;
struct AvahiClient;
struct AvahiEntryGroup;

namespace sila {

class Announcement {
public:
    struct Record {
        std::string uuid, name, version, description;
        int port = 0;
    };
    // With no Avahi daemon, one line on standard error and nothing else.
    explicit Announcement(Record record);
    ~Announcement();
    Announcement(const Announcement&) = delete;
    Announcement& operator=(const Announcement&) = delete;

    // Called on Avahi's thread.
    void clientChanged(AvahiClient* client, int state);

private:
    void publish(AvahiClient* client);

    Record record_;
    AvahiThreadedPoll* poll_ = nullptr;
    AvahiClient* client_ = nullptr;
    AvahiEntryGroup* group_ = nullptr;
};

}  // namespace sila
