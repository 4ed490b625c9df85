// Repeated reads: the same measurement dialogue again at t0 + k · T.
#include <algorithm>

#include "actions/run_start.h"
#include "actions/series_schedule.h"
#include "app/controller.h"
#include "protocol/operator_alerts.h"

namespace app {

namespace {
constexpr const char* kStoppingAfterThisRead = "stopping after this read";
}  // namespace

// With a count of 3 this holds after reads 1 and 2 and fails after read 3; a requested stop makes
// it fail sooner.
bool SerialPortDemoController::seriesContinues() const {
    return series_.active && !series_.stopRequested && series_.cycle < series_.repeat.count;
}

// Outside a series a given text passes unchanged and an empty one falls back to the idle text.
// During a series the cycle text comes first, then the stop note, then a colon and the given text,
// and the archive's note last.
std::string SerialPortDemoController::statusText(const std::string& text) const {
    if (!series_.active) {
        if (!text.empty()) return text;
        // Idle: what the archive has to say, or that there is no reader.
        return withoutReader_ && archiveNote_.empty() ? protocol::kNoReaderConnected : archiveNote_;
    }
    std::string cycle = actions::cycleText(series_.cycle, series_.repeat.count);
    if (series_.stopRequested) cycle += ", " + std::string(kStoppingAfterThisRead);
    return withArchiveNote(text.empty() ? cycle : cycle + ": " + text);
}

std::string SerialPortDemoController::withArchiveNote(const std::string& text) const {
    return archiveNote_.empty() ? text : text + " – " + archiveNote_;
}

// Outside a series the fields stay as they came. read.arrived must be set before the call, because
// elapsedSeconds is taken from it: a read that arrived 125 s after the series' start gets 125.0.
void SerialPortDemoController::describeCycle(core::ReadOut& read) const {
    if (!series_.active) return;
    read.seriesId = series_.id;
    read.cycle = series_.cycle;
    read.elapsedSeconds = std::chrono::duration<double>(read.arrived - series_.start).count();
    read.lateSeconds = series_.lateSeconds;
}

void SerialPortDemoController::afterSeriesRead() {
    if (outlets_.seriesProgress) outlets_.seriesProgress->setValue(series_.cycle);
    if (!seriesContinues()) {
        endSeries();
        return;
    }
    const actions::NextRead next =
        actions::nextRead(series_.start, series_.cycle, std::chrono::seconds(series_.repeat.intervalSeconds), now());
    // Belongs to the read about to start: describeCycle copies it into that read's read-out.
    series_.lateSeconds = std::chrono::duration<double>(next.lateness).count();
    if (next.lateness.count() > 0)
        consoleLine("Series " + series_.id + ": read " + std::to_string(series_.cycle + 1) + " starts " +
                    std::to_string(next.lateness.count()) + " ms late");
    // Set before either timer can fire, since both callbacks give up unless the series is waiting.
    // They also carry the generation, which endSeries raises, so a timer left over from an ended
    // series does nothing.
    series_.waiting = true;
    const unsigned generation = series_.generation;
    platform_.timers->singleShot(next.delay, [this, generation] { startCycle(generation); });
    platform_.timers->singleShot(std::chrono::milliseconds(0), [this, generation] { showCountdown(generation); });
}

void SerialPortDemoController::showCountdown(unsigned generation) {
    if (!series_.active || !series_.waiting || generation != series_.generation || !outlets_.InitInfo) return;
    // Counted from the series' start and not from the last read, so delays do not add up: with an
    // interval of 60 s and cycle 2 done, read 3 is due at start + 120 s.
    const auto due = series_.start + series_.cycle * std::chrono::seconds(series_.repeat.intervalSeconds);
    // Rounded up, so 2.1 s left is shown as 3 s.
    const auto left = std::chrono::ceil<std::chrono::seconds>(due - now()).count();
    if (left <= 0) return;
    outlets_.InitInfo->setText(withArchiveNote(actions::cycleText(series_.cycle, series_.repeat.count) +
                                               " done, next read in " + std::to_string(left) + " s"));
    platform_.timers->singleShot(std::chrono::seconds(1), [this, generation] { showCountdown(generation); });
}

void SerialPortDemoController::startCycle(unsigned generation) {
    if (!series_.active || generation != series_.generation || !series_.waiting) return;
    // Reads may follow each other without a moment outside the pauses: a
    // Stop that came meanwhile is taken here, before the next read begins.
    if (platform_.pause) platform_.pause->takeInput();
    // Taking input can run stopSeries, which ends a waiting series at once, so the same conditions
    // are tested again.
    if (!series_.active || generation != series_.generation || !series_.waiting) return;
    if (series_.stopRequested) {
        endSeries();
        setIdle(true);
        if (outlets_.InitInfo) outlets_.InitInfo->setText(statusText(""));
        return;
    }
    // Cleared before anything is sent, so a Stop from here on lets this read finish. The cycle is
    // raised before the status texts below are built, which therefore show the new number.
    series_.waiting = false;
    ++series_.cycle;
    // Exactly the dialogue the set-up window's Start begins with; the
    // shaking only when asked for before every read.
    actions::DoitInputs inputs;
    const bool shake = series_.repeat.shakeEveryRead && !runShaking_.mode.empty();
    inputs.shakingMode = shake ? runShaking_.mode : "---";
    inputs.shakingTime = std::to_string(runShaking_.seconds);
    // Both filters are taken from the controls anew for each cycle, as selected at that moment.
    inputs.measureFilter = outlets_.WaveLengthDropButton->selectedTitle();
    inputs.referenceFilter = outlets_.ReferenceWLbutton->selectedTitle();
    runStarted_ = now();
    for (const actions::Effect& e : actions::planDoit(inputs)) {
        if (e.kind == actions::Effect::Kind::Send) sendString(e.text);
        if (e.kind == actions::Effect::Kind::SetStatus && outlets_.InitInfo)
            outlets_.InitInfo->setText(statusText(e.text));
    }
}

// During a read only the request is noted; seriesContinues sees it once afterSeriesRead runs.
void SerialPortDemoController::stopSeries() {
    if (!series_.active) return;
    if (series_.waiting) {
        endSeries();
        setIdle(true);
        if (outlets_.InitInfo) outlets_.InitInfo->setText("");
        return;
    }
    // The read under way is never cut: the series ends with its read-out.
    // Told at once: the button goes grey and the status line says so.
    series_.stopRequested = true;
    if (outlets_.StopButton) outlets_.StopButton->setEnabled(false);
    if (outlets_.InitInfo) outlets_.InitInfo->setText(statusText(""));
}

void SerialPortDemoController::endSeries() {
    if (!series_.active) return;
    consoleLine("Series " + series_.id + ": " + std::to_string(series_.cycle) + " of " +
                std::to_string(series_.repeat.count) + " reads");
    // Cleared before the held alert is released, because applyArchiveEffects holds alerts back
    // while a series is active. The id and cycle stay readable afterwards.
    series_.active = false;
    series_.waiting = false;
    ++series_.generation;
    if (outlets_.seriesProgress) outlets_.seriesProgress->setVisible(false);
    if (outlets_.StopButton) outlets_.StopButton->setEnabled(false);
    showHeldArchiveAlert();
}

}  // namespace app
