/*
 * Settles which archive server to use, either from a key=value text or from the saved settings.
 * chooseServer lets a non-null environment text decide alone and otherwise loads the settings.
 * Both routes end in addressProblem, so an address it returns has a host, database and user free
 * of control characters and a port in range. No address with an empty problem means no server was
 * asked for; a filled problem means one was refused.
 */
#include "storage/server_address.h"

#include <cctype>

namespace storage {

namespace {

bool hasControl(const std::string& text) {
    // Read as unsigned, since a plain char may be signed and the bytes of UTF-8 letters would then
    // count as below 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Five digits at most keep the later std::stoi from overflowing: "99999" passes here and
// addressProblem refuses it by range, while "123456" already fails here.
bool isDigits(const std::string& text) {
    if (text.empty() || text.size() > 5) return false;
    for (unsigned char c : text)
        if (!std::isdigit(c)) return false;
    return true;
}

}  // namespace

std::string serverKey(const ServerAddress& a) {
    return "host=" + a.host + " port=" + std::to_string(a.port) + " dbname=" + a.database + " user=" + a.user;
}

std::string addressProblem(const ServerAddress& a) {
    if (a.host.empty()) return "The server's host is missing.";
    if (a.database.empty()) return "The server's database is missing.";
    if (a.user.empty()) return "The server's user is missing.";
    if (a.port < 1 || a.port > 65535) return "The server's port must be between 1 and 65535.";
    for (const std::string* field : {&a.host, &a.database, &a.user})
        if (hasControl(*field)) return "The server's settings contain control characters.";
    return "";
}

ParsedAddress parseServerAddress(const std::string& text) {
    ParsedAddress parsed;
    size_t at = 0;
    auto skipSpace = [&] {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    };
    skipSpace();
    // Returns with address and problem both empty, which callers read as a deliberate "no server"
    // rather than an error.
    if (at == text.size() || text.substr(at) == "none") return parsed;
    ServerAddress address;
    // Spaces are skipped before the end is tested, so trailing blanks do not start another key.
    while (skipSpace(), at < text.size()) {
        const size_t equals = text.find('=', at);
        if (equals == std::string::npos) {
            parsed.problem = "Expected key=value in the server setting.";
            return parsed;
        }
        std::string key = text.substr(at, equals - at);
        while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
        at = equals + 1;
        // Blanks after '=' are skipped too, so an empty value has to be written as ''.
        skipSpace();
        std::string value;
        if (at < text.size() && text[at] == '\'') {
            ++at;
            bool closed = false;
            while (at < text.size()) {
                const char c = text[at++];
                // A backslash takes the next character literally: 'a\'b' gives a'b. In an unquoted
                // value it is an ordinary character.
                if (c == '\\' && at < text.size()) {
                    value += text[at++];
                } else if (c == '\'') {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed) {
                parsed.problem = "A quoted value in the server setting is not closed.";
                return parsed;
            }
        } else {
            while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) value += text[at++];
        }
        // A repeated key overwrites the earlier value; a port left out keeps the default.
        if (key == "host") {
            address.host = value;
        } else if (key == "port") {
            if (!isDigits(value)) {
                parsed.problem = "The server's port must be a number.";
                return parsed;
            }
            address.port = std::stoi(value);
        } else if (key == "dbname") {
            address.database = value;
        } else if (key == "user") {
            address.user = value;
        } else if (key == "password") {
            parsed.problem = "The server setting must not carry a password; use ~/.pgpass or PGPASSWORD.";
            return parsed;
        } else {
            parsed.problem = "Unknown key in the server setting: " + key;
            return parsed;
        }
    }
    if (std::string problem = addressProblem(address); !problem.empty()) {
        parsed.problem = problem;
        return parsed;
    }
    parsed.address = address;
    return parsed;
}

std::optional<ServerAddress> loadServerAddress(const core::SettingsStore& store) {
    ServerAddress a;
    a.host = store.stringForKey(kServerHostKey).value_or("");
    // The host alone decides whether a server is set; the other fields are checked by
    // chooseServer, not here.
    if (a.host.empty()) return std::nullopt;
    a.port = static_cast<int>(store.integerForKey(kServerPortKey).value_or(kDefaultServerPort));
    a.database = store.stringForKey(kServerDatabaseKey).value_or("");
    a.user = store.stringForKey(kServerUserKey).value_or("");
    return a;
}

void saveServerAddress(core::SettingsStore& store, const ServerAddress& a) {
    store.setString(kServerHostKey, a.host);
    store.setString(kServerDatabaseKey, a.database);
    store.setString(kServerUserKey, a.user);
    // Stays last, so that writing the store through includes the three strings set above.
    store.setInteger(kServerPortKey, a.port);   // also writes the store through
}

ServerChoice chooseServer(const char* environmentValue, const core::SettingsStore& store) {
    ServerChoice choice;
    if (environmentValue) {
        ParsedAddress parsed = parseServerAddress(environmentValue);
        choice.address = parsed.address;
        choice.problem = parsed.problem;
        return choice;
    }
    choice.address = loadServerAddress(store);
    if (choice.address) {
        if (std::string problem = addressProblem(*choice.address); !problem.empty()) {
            choice.problem = problem;
            // Clears the address so that a caller never gets one together with a problem.
            choice.address.reset();
        }
    }
    return choice;
}

}  // namespace storage
