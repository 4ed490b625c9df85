#pragma once
// The server's command line.
#include <QStringList>
#include <string>

namespace sila {

struct Options {
    int port = 50052;               // 0: any free port (printed at start)
    std::string bind;               // "" for every address
    std::string certificate, key;   // "" for the server's own
    bool insecure = false;          // only on the loopback
    bool noDiscovery = false;
    std::string readerPort;         // a device path instead of the search
    bool verbose = false;
};

enum class ParseOutcome { Run, Help, Version, Error };

ParseOutcome parseOptions(const QStringList& arguments, Options& options, std::string& error);
std::string helpText();
bool isAddress(const std::string& text);   // IPv4 or IPv6
// "127.0.0.1", "::1", "localhost" and the rest of 127/8.
bool isLoopback(const std::string& address);

}  // namespace sila
