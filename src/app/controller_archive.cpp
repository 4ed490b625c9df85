// The archive and working without a reader.
#include <utility>

#include "app/controller.h"
#include "app/run_variables.h"
#include "protocol/operator_alerts.h"

namespace app {

std::optional<storage::ArchiveEffects> SerialPortDemoController::archive(core::ReadOut& read) {
    if (!archive_) return std::nullopt;
    return archive_->readOutArrived(read);
}

void SerialPortDemoController::applyArchiveEffects(const storage::ArchiveEffects& effects) {
    if (effects.status) {
        archiveNote_ = *effects.status;
        // Shown at once when the dialogue has nothing to say.
        const bool idle = outlets_.MeasureButton && outlets_.MeasureButton->isEnabled();
        if (outlets_.InitInfo && (idle || withoutReader_)) outlets_.InitInfo->setText(statusText(""));
    }
    if (!effects.alert) return;
    if (series_.active) {
        // The status line tells it now; the first alert waits for the series' end.
        if (!heldArchiveAlert_) heldArchiveAlert_ = effects.alert;
        return;
    }
    runAlert(*effects.alert);
}

void SerialPortDemoController::showHeldArchiveAlert() {
    if (!heldArchiveAlert_) return;
    const ui::Alert alert = *std::exchange(heldArchiveAlert_, std::nullopt);
    // After the step that ended the series, as any news from the archive.
    platform_.timers->singleShot(std::chrono::milliseconds(0), [this, alert] { runAlert(alert); });
}

void SerialPortDemoController::pendingChanged(std::int64_t waiting) {
    if (archive_) applyArchiveEffects(archive_->pendingChanged(waiting));
}

void SerialPortDemoController::serverFault(const storage::Fault& fault) {
    if (archive_) applyArchiveEffects(archive_->serverFault(fault));
}

void SerialPortDemoController::serverBack() {
    if (archive_) applyArchiveEffects(archive_->serverBack());
}

void SerialPortDemoController::readWritten(const std::string& id) {
    if (archive_) applyArchiveEffects(archive_->written(id));
}

void SerialPortDemoController::readNotWritten(const core::ReadOut& readOut, const storage::Fault& fault) {
    if (archive_) applyArchiveEffects(archive_->notWritten(readOut, fault));
}

void SerialPortDemoController::showRead(core::ReadOut read, const std::string& title) {
    grid_.build(outlets_);
    shown_ = std::move(read);
    results::showLoaded(shown_, title, grid_, outlets_);
}

// The program goes on for the archive and the files: the reader's controls
// stay unusable, loading, the history and the results window work.
void SerialPortDemoController::continueWithoutReader() {
    withoutReader_ = true;
    // A reader pulled during the run is no longer the reader: one that
    // comes back is found anew.
    MyVariables::foundReader() = false;
    dispatcher_.forgetOutstanding();
    MyVariables::replyBuffer().clear();
    setIdle(false);
    if (outlets_.loadButton) outlets_.loadButton->setEnabled(true);
    grid_.build(outlets_);
    if (outlets_.InitInfo) outlets_.InitInfo->setText(statusText(""));
    consoleLine("Working without a reader");
}

}  // namespace app
