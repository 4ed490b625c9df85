#include "cli/archive_seam.h"

#include <memory>

#include "qt/archive_service.h"
#include "qt/qt_settings_store.h"
#include "storage/archive_recorder.h"

namespace cli {

namespace {
// The same archive as the window's: the local file, and the lab's server
// when one is set (reads wait in the local file until it takes them).
class ProgramArchive : public ReadOutArchive {
public:
    ProgramArchive()
        : service_(ui_qt::defaultArchiveConfig(settings_)),
          openFault_(service_.open()),
          recorder_(service_, ui_qt::currentProvenance()) {}

    bool store(core::ReadOut& readOut, std::string& error) override {
        const storage::ArchiveEffects effects = recorder_.readOutArrived(readOut);
        if (!effects.alert) return true;
        error = effects.alert->message + ": " + effects.alert->informative;
        return false;
    }

private:
    ui_qt::QtSettingsStore settings_;
    ui_qt::ArchiveService service_;
    storage::Fault openFault_;
    storage::ArchiveRecorder recorder_;
};
}  // namespace

std::unique_ptr<ReadOutArchive> openArchive() { return std::make_unique<ProgramArchive>(); }

}  // namespace cli
