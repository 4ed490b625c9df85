#include "actions/stored_settings.h"

#include "protocol/commands.h"

namespace actions {

namespace {
// Selects every item equal to the stored title, so the later of two equal
// items wins; with no equal item the selection stays.
void restore(ui::PopUp& popUp, const core::SettingsStore& store, const char* key) {
    const auto stored = store.stringForKey(key);
    if (!stored) return;
    const auto titles = popUp.itemTitles();
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == *stored) popUp.selectIndex(static_cast<int>(i));
}
}  // namespace

void checkForStoredSettings(const core::Outlets& o, const core::SettingsStore& store) {
    restore(*o.WaveLengthDropButton, store, core::kStoredMeasureWL);
    restore(*o.ReferenceWLbutton, store, core::kStoredRefWL);
    restore(*o.shakingMode, store, core::kStoredShakeMode);
    if (const auto time = store.stringForKey(core::kStoredShakeTime)) o.shakingTime->setText(*time);
    // A single read unless asked again: yesterday's series is not repeated
    // by the next Measure. The interval is remembered.
    if (o.repeatCount) o.repeatCount->setText("1");
    if (const auto interval = store.stringForKey(core::kStoredRepeatInterval); interval && o.repeatInterval)
        o.repeatInterval->setText(*interval);
    if (const auto every = store.integerForKey(core::kStoredShakeEveryRead); every && o.shakeEveryRead)
        o.shakeEveryRead->setState(*every ? 1 : 0);
}

void findLCs(core::Host& host) {
    const core::Outlets& o = host.outlets();
    o.InitInfo->setText("..checking filters..");
    host.setIdle(false);
    for (int position = 1; position <= 6; ++position) host.sendString(protocol::filterQuery(position));
    // With the set-up window open a run is being prepared: it stays so.
    host.setIdle(!(o.MeasNaow && o.MeasNaow->isVisible()));
    o.InitInfo->setText("");
}

}  // namespace actions
