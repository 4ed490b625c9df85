/*
 * Turns the command line into an Options value and decides whether the server may run with it.
 * parseOptions walks the arguments once, checking values as they come, and then tests the rules
 * that join several options, since these may be given in any order. isAddress settles what --bind
 * accepts besides localhost, isLoopback where --insecure is allowed. On an error, what was read so
 * far stays in the caller's Options.
 */
#include "sila/options.h"

#include <arpa/inet.h>

namespace sila {

namespace {
// Moves i on to the value, so that the caller's loop does not take it for an option next; a
// missing value leaves i alone and names the option in the error.
bool takeValue(const QStringList& args, int& i, std::string& value, std::string& error) {
    if (i + 1 >= args.size()) {
        error = args[i].toStdString() + " needs a value";
        return false;
    }
    value = args[++i].toStdString();
    return true;
}
}  // namespace

bool isAddress(const std::string& text) {
    in6_addr v6{};
    in_addr v4{};
    return ::inet_pton(AF_INET, text.c_str(), &v4) == 1 || ::inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

bool isLoopback(const std::string& address) {
    if (address == "localhost" || address == "::1") return true;
    in_addr v4{};
    return ::inet_pton(AF_INET, address.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

// The default port in this text repeats the one in Options; the two must change together.
std::string helpText() {
    return "Usage: platereader-sila [options]\n"
           "Serves the plate reader to lab schedulers as a SiLA 2 server (gRPC over TLS).\n\n"
           "  --port N          the port to serve on (default 50052; 0 for any free port)\n"
           "  --bind ADDRESS    the address to serve on (default: every address)\n"
           "  --cert FILE       the TLS certificate (PEM); with --key\n"
           "  --key FILE        its private key (PEM)\n"
           "                    (default: a self-signed pair made at first start in\n"
           "                    $XDG_CONFIG_HOME/PlateReader/)\n"
           "  --insecure        no TLS; only with a loopback --bind\n"
           "  --reader PATH     the reader's device instead of searching the ports\n"
           "  --no-discovery    do not announce the server on the network (DNS-SD)\n"
           "  --verbose         every command and reply on standard error\n"
           "  --help, --version\n";
}

ParseOutcome parseOptions(const QStringList& args, Options& o, std::string& error) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        std::string value;
        // Help and version end the parsing at once: later arguments are not looked at, but an
        // error in an earlier one has been returned already.
        if (a == "--help" || a == "-h") return ParseOutcome::Help;
        if (a == "--version") return ParseOutcome::Version;
        if (a == "--insecure") {
            o.insecure = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--no-discovery") {
            o.noDiscovery = true;
        } else if (a == "--port") {
            if (!takeValue(args, i, value, error)) return ParseOutcome::Error;
            bool ok = false;
            const int port = QString::fromStdString(value).toInt(&ok);
            if (!ok || port < 0 || port > 65535) {
                error = "--port: " + value + " is no port; a number from 0 to 65535";
                return ParseOutcome::Error;
            }
            o.port = port;
        } else if (a == "--bind") {
            if (!takeValue(args, i, o.bind, error)) return ParseOutcome::Error;
            if (o.bind != "localhost" && !isAddress(o.bind)) {
                error = "--bind: " + o.bind + " is no IP address";
                return ParseOutcome::Error;
            }
        } else if (a == "--cert") {
            if (!takeValue(args, i, o.certificate, error)) return ParseOutcome::Error;
        } else if (a == "--key") {
            if (!takeValue(args, i, o.key, error)) return ParseOutcome::Error;
        } else if (a == "--reader") {
            if (!takeValue(args, i, o.readerPort, error)) return ParseOutcome::Error;
        } else {
            error = a.toStdString() + ": unknown option (see --help)";
            return ParseOutcome::Error;
        }
    }
    // True when just one of the two is given.
    if (o.certificate.empty() != o.key.empty()) {
        error = "--cert and --key go together";
        return ParseOutcome::Error;
    }
    // An empty bind means every address and is no loopback, so --insecure without --bind ends
    // here.
    if (o.insecure && !isLoopback(o.bind)) {
        error = "--insecure: only with --bind on the loopback (127.0.0.1 or ::1), never on the network";
        return ParseOutcome::Error;
    }
    if (o.insecure && !o.certificate.empty()) {
        error = "--insecure: no certificate is used without TLS";
        return ParseOutcome::Error;
    }
    return ParseOutcome::Run;
}

}  // namespace sila
