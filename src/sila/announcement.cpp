/*
 * Publishes one service record through Avahi and keeps it in step with the daemon's state. The
 * constructor creates the client, whose state changes reach clientChanged through onClient; a
 * running daemon leads to publish, a collision or a new registration withdraws the entries. The
 * destructor stops Avahi's thread before it frees what the callbacks use.
 */
#include "sila/announcement.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>
#include <iostream>

namespace sila {

namespace {
void onClient(AvahiClient* client, AvahiClientState state, void* self) {
    static_cast<Announcement*>(self)->clientChanged(client, static_cast<int>(state));
}

// A TXT string holds at most 255 bytes.
std::string txt(const std::string& key, const std::string& value) {
    std::string entry = key + "=" + value;
    if (entry.size() > 255) entry.resize(255);
    return entry;
}
}  // namespace

Announcement::Announcement(Record record) : record_(std::move(record)) {
    poll_ = avahi_threaded_poll_new();
    if (!poll_) return;
    int error = 0;
    // Avahi may call onClient before this returns, while client_ is still null. That is why
    // publish works with the client handed to the callback.
    client_ = avahi_client_new(avahi_threaded_poll_get(poll_), AvahiClientFlags(0), onClient, this, &error);
    if (!client_) {
        std::cerr << "platereader-sila: not announced on the network (DNS-SD): " << avahi_strerror(error) << std::endl;
        return;
    }
    avahi_threaded_poll_start(poll_);
}

Announcement::~Announcement() {
    // Once the thread has stopped, no callback can touch this object. The poll goes last because
    // the client still uses it while being freed.
    if (poll_) avahi_threaded_poll_stop(poll_);
    if (client_) avahi_client_free(client_);   // frees the group too
    if (poll_) avahi_threaded_poll_free(poll_);
}

void Announcement::clientChanged(AvahiClient* client, int state) {
    if (state == AVAHI_CLIENT_S_RUNNING) publish(client);
    if (state == AVAHI_CLIENT_S_COLLISION || state == AVAHI_CLIENT_S_REGISTERING) {
        // Resetting empties the group but keeps it, so the next running state publishes into it
        // again.
        if (group_) avahi_entry_group_reset(group_);
    }
}

void Announcement::publish(AvahiClient* client) {
    if (!group_) group_ = avahi_entry_group_new(client, nullptr, nullptr);
    // A group that already has entries is left alone, so a repeated running state adds no
    // duplicate.
    if (!group_ || !avahi_entry_group_is_empty(group_)) return;
    const std::string version = txt("version", record_.version);
    const std::string name = txt("server_name", record_.name);
    const std::string description = txt("description", record_.description);
    const int error = avahi_entry_group_add_service(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                                                    record_.uuid.c_str(), "_sila._tcp", nullptr, nullptr,
                                                    static_cast<uint16_t>(record_.port), version.c_str(), name.c_str(),
                                                    description.c_str(), nullptr);
    if (error < 0 || avahi_entry_group_commit(group_) < 0)
        std::cerr << "platereader-sila: not announced on the network (DNS-SD): " << avahi_strerror(error) << std::endl;
}

}  // namespace sila
