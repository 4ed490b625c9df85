#pragma once
// What the simulated reader answers to one command, and after how long.
// No I/O and no clock: the serving loop does the waiting and the writing.
#include "options.h"
#include "plate.h"
#include "rng.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace readersim {

struct Response {
    std::optional<std::string> reply; // wire bytes, ending in CR; none: no reply
    double delay = 0;                 // seconds before the reply, time scale applied
    bool vanish = false;              // the device goes away after this command
    std::string note;                 // fault or damage applied, for the log
};

class Reader {
public:
    Reader(const Options& options, const Plate& plate);

    // `command` is what arrived before the CR, line feeds removed.
    Response respond(std::string_view command);

private:
    // The reply of a healthy reader; sets the unscaled delay.
    std::string normalReply(std::string_view command, double& delay) const;
    bool installed(std::string_view wavelength) const;

    Options options_;
    Plate plate_;
    Rng rng_;
    std::vector<bool> faultUsed_;
    std::vector<int> faultSeen_;
    std::vector<bool> corruptUsed_;
};

} // namespace readersim
