#pragma once
// Where the lab's shared archive server is. The password is never part of
// it: libpq finds it in ~/.pgpass or its own environment.
#include <optional>
#include <string>

#include "core/settings_store.h"

namespace storage {

inline constexpr const char* kServerHostKey = "archive server host";
inline constexpr const char* kServerPortKey = "archive server port";
inline constexpr const char* kServerDatabaseKey = "archive server database";
inline constexpr const char* kServerUserKey = "archive server user";

// For automated set-ups: "host=… port=… dbname=… user=…" (values may be
// single-quoted, libpq style). Set and empty, or "none": no server, whatever
// the settings say.
inline constexpr const char* kServerEnvironment = "PLATEREADER_ARCHIVE_SERVER";

inline constexpr int kDefaultServerPort = 5432;

struct ServerAddress {
    std::string host;   // a name, an address, or a socket folder (starting with '/')
    int port = kDefaultServerPort;
    std::string database;
    std::string user;
    bool operator==(const ServerAddress&) const = default;
};

// What ties a queued read to the server it waits for: the same text for
// the same host, port, database and user.
std::string serverKey(const ServerAddress& address);

// Why the address cannot be used, or "" when it can.
std::string addressProblem(const ServerAddress& address);

struct ParsedAddress {
    std::optional<ServerAddress> address;   // nothing: no server
    std::string problem;                    // why the text was refused
};
ParsedAddress parseServerAddress(const std::string& text);

// The four settings; nothing when no host is set.
std::optional<ServerAddress> loadServerAddress(const core::SettingsStore& store);
// An empty host clears the choice.
void saveServerAddress(core::SettingsStore& store, const ServerAddress& address);

struct ServerChoice {
    std::optional<ServerAddress> address;
    std::string problem;   // the environment's text was refused (then no server)
};
// The environment variable when set, else the settings.
ServerChoice chooseServer(const char* environmentValue, const core::SettingsStore& store);

}  // namespace storage
