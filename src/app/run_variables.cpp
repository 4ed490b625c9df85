/*
 * Keeps the process-wide values in function-local statics, each built on first use and handed out
 * by reference, so callers read and write the one copy. The settings store is created lazily
 * behind a mutex.
 */
#include "app/run_variables.h"

#include <mutex>

namespace {
struct Store {
    std::mutex mutex;
    std::function<std::unique_ptr<core::SettingsStore>()> factory;
    std::unique_ptr<core::SettingsStore> store;
};
Store& storeSlot() {
    static Store slot;
    return slot;
}
}  // namespace

std::string& MyVariables::replyBuffer() {
    static std::string buffer;
    return buffer;
}

std::array<std::string, 6>& MyVariables::filterWavelengths() {
    static std::array<std::string, 6> list;
    return list;
}

bool& MyVariables::foundReader() {
    static bool flag = false;
    return flag;
}

bool& MyVariables::quitFlag() {
    static bool flag = false;
    return flag;
}

core::SettingsStore& MyVariables::settings() {
    Store& slot = storeSlot();
    std::lock_guard lock(slot.mutex);
    // The factory runs with the mutex held, so it must not call settings() itself.
    if (!slot.store)
        slot.store = slot.factory ? slot.factory() : std::make_unique<core::MemorySettingsStore>();
    return *slot.store;
}

void MyVariables::setSettingsFactory(std::function<std::unique_ptr<core::SettingsStore>()> factory) {
    Store& slot = storeSlot();
    std::lock_guard lock(slot.mutex);
    slot.factory = std::move(factory);
    // The next settings() call builds a store from the new factory; references to the old store
    // end here.
    slot.store.reset();
}

void MyVariables::reset() {
    replyBuffer().clear();
    filterWavelengths() = {};
    foundReader() = false;
    quitFlag() = false;
    Store& slot = storeSlot();
    std::lock_guard lock(slot.mutex);
    // The factory stays installed and makes the next store.
    slot.store.reset();
}
