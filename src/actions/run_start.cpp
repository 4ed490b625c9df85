/*
 * Turns the set-up window's choices into a run in two stages. planDoit decides from plain inputs
 * and returns an ordered list of effects without touching the host; doit reads the widgets, checks
 * the repeat fields and carries the list out. The choices are stored even when the plan holds an
 * alert instead of a command, but a refused repeat ends doit before anything is stored or sent.
 */
#include "actions/run_start.h"

#include "core/settings_store.h"
#include "actions/series_schedule.h"
#include "protocol/operator_alerts.h"
#include "protocol/commands.h"

namespace actions {

std::optional<int> readShakingTime(std::string_view text) {
    // Every negative number is below 1.
    if (!text.empty() && text[0] == '-') return std::nullopt;
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
        // Tested after each digit, so value never exceeds 9999 and long input cannot overflow.
        // Leading zeros pass: "0005" gives 5.
        if (value > 999) return std::nullopt;
    }
    if (value < 1) return std::nullopt;
    return value;
}

std::string shakingModeDigit(const std::string& title) {
    if (title == "low") return "1";
    if (title == "medium") return "2";
    if (title == "high") return "3";
    if (title == "wide") return "0";
    return "";
}

namespace {
Effect send(std::string command) { return {Effect::Kind::Send, std::move(command), {}, {}}; }
Effect status(std::string text) { return {Effect::Kind::SetStatus, std::move(text), {}, {}}; }
Effect hide() { return {Effect::Kind::HideSetupWindow, {}, {}, {}}; }
Effect alert(const ui::Alert& a, std::optional<protocol::Fault> fault = std::nullopt) {
    return {Effect::Kind::ShowAlert, {}, {}, a, fault};
}
Effect store(const char* key, std::string value) { return {Effect::Kind::Store, std::move(value), key, {}, {}}; }

// Needs a value from 0 to 999, since a fourth digit would wrap the unsigned subtraction.
// readShakingTime ensures this; 7 becomes "007".
std::string threeDigits(int seconds) {
    std::string digits = std::to_string(seconds);
    return std::string(3 - digits.size(), '0') + digits;
}
}  // namespace

// The checks are ranked: a missing filter wins over everything, and "---" skips the shaking time,
// so a bad time does not stop a run without shaking. At most one Send comes out, and the Store
// effects follow in each case.
std::vector<Effect> planDoit(const DoitInputs& in) {
    std::vector<Effect> effects;
    if (!in.measureFilter) {
        effects.push_back(alert(protocol::kNoFilter, protocol::Fault::NoFilter));
    } else if (in.shakingMode == "---") {
        effects.push_back(send(protocol::command::kInitPlate));
        effects.push_back(status("...init Plate..."));
        effects.push_back(hide());
    } else if (const auto seconds = readShakingTime(in.shakingTime); !seconds) {
        effects.push_back(alert(kShakingTimeError));
    } else {
        effects.push_back(hide());
        effects.push_back(status("...shaking " + in.shakingTime + " seconds..."));
        // The validated value, so "+5" and "0005" both go out as 005.
        effects.push_back(send(protocol::shakingCommand(threeDigits(*seconds), shakingModeDigit(in.shakingMode))));
    }
    // An unselected filter adds no Store effect, so its stored value stays untouched.
    if (in.measureFilter) effects.push_back(store(core::kStoredMeasureWL, *in.measureFilter));
    if (in.referenceFilter) effects.push_back(store(core::kStoredRefWL, *in.referenceFilter));
    effects.push_back(store(core::kStoredShakeMode, in.shakingMode));
    effects.push_back(store(core::kStoredShakeTime, in.shakingTime));
    return effects;
}

core::Shaking shakingOf(const DoitInputs& inputs) {
    if (inputs.shakingMode == "---") return {};
    // The fallback 0 stands for an unreadable time; a plan that holds a Send has already passed
    // that check.
    return {inputs.shakingMode, readShakingTime(inputs.shakingTime).value_or(0)};
}

// An empty result does not prove a start: a refused repeat and a bad shaking time also return
// nothing.
std::optional<protocol::Fault> doit(core::Host& host) {
    const core::Outlets& o = host.outlets();
    const DoitInputs inputs{o.shakingMode->selectedTitle().value_or(""), o.shakingTime->text(),
                            o.WaveLengthDropButton->selectedTitle(), o.ReferenceWLbutton->selectedTitle()};
    // Repeated reads: refused before anything else when out of range.
    core::Repeat repeat;
    // Unless both fields exist, the default Repeat is used.
    if (o.repeatCount && o.repeatInterval) {
        const bool shakeEvery = o.shakeEveryRead && o.shakeEveryRead->state() == 1;
        const auto read = readRepeat(o.repeatCount->text(), o.repeatInterval->text(), shakeEvery);
        if (!read) {
            host.runAlert(kRepeatError);
            return std::nullopt;
        }
        repeat = *read;
    }
    std::optional<protocol::Fault> fault;
    // The layout is a choice like the others, kept whether or not it starts.
    if (o.layoutChoice)
        host.settings().setString(core::kStoredLayout, o.layoutChoice->selectedTitle().value_or(""));
    for (const Effect& e : planDoit(inputs)) {
        switch (e.kind) {
        case Effect::Kind::Send:
            // The host learns of the run before its command goes out, and the single Send per plan
            // keeps this to one call.
            host.runStarted(shakingOf(inputs), repeat);
            host.sendString(e.text);
            break;
        case Effect::Kind::SetStatus: o.InitInfo->setText(e.text); break;
        case Effect::Kind::HideSetupWindow: o.MeasNaow->setVisible(false); break;
        case Effect::Kind::ShowAlert:
            host.runAlert(e.alert);
            if (e.fault) fault = e.fault;
            break;
        case Effect::Kind::Store: host.settings().setString(e.key, e.text); break;
        }
    }
    // Kept once the first command is on its way, as the choices above are.
    if (o.repeatCount && o.repeatInterval) {
        host.settings().setString(core::kStoredRepeatInterval, std::to_string(repeat.intervalSeconds));
        host.settings().setInteger(core::kStoredShakeEveryRead, repeat.shakeEveryRead ? 1 : 0);
    }
    return fault;
}

}  // namespace actions
