#pragma once
// Starting a measurement run from the set-up window's four choices.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"
#include "core/alerts.h"
#include "protocol/commands.h"

namespace actions {

struct DoitInputs {
    std::string shakingMode;                     // selected title of shakingMode
    std::string shakingTime;                     // as typed
    std::optional<std::string> measureFilter;    // nothing: no item selected
    std::optional<std::string> referenceFilter;
};

// One step of the run start, in the order it is carried out.
struct Effect {
    enum class Kind { Send, SetStatus, HideSetupWindow, ShowAlert, Store };
    Kind kind;
    std::string text;    // command, status text, or store value
    std::string key;     // store key
    ui::Alert alert;
    std::optional<protocol::Fault> fault;   // the fault an alert tells of

    bool operator==(const Effect&) const = default;
};

inline const ui::Alert kShakingTimeError{
    "Shaking time error", "Please please enter a number between 1 and 999", {}};

// A decimal integer (optional sign, digits only) from 1 to 999.
std::optional<int> readShakingTime(std::string_view text);
// "1" low, "2" medium, "3" high, "0" wide; "" for any other title.
std::string shakingModeDigit(const std::string& title);

std::vector<Effect> planDoit(const DoitInputs& inputs);

// The shaking a run's inputs ask for; none for "---".
core::Shaking shakingOf(const DoitInputs& inputs);

// The confirm button of the set-up window; the fault its alert told of
// (no usable filter), for the controller to tell its observers.
std::optional<protocol::Fault> doit(core::Host& host);

}  // namespace actions
