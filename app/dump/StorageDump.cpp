/*
 * Reports whether the PlayerPrefs store can be written, its last error and its unwritten state.
 */
#include "app/StateDump.h"
#include "engine/storage/KeyValueStore.h"

namespace {

const DumpSection storage("storage", 15, [](const World&) -> nlohmann::ordered_json {
    const KeyValueStore& store = PlayerPrefs::Store();
    // Starts as null and is replaced only by a non-empty message, so no error reads as null and
    // not as an empty string.
    nlohmann::ordered_json lastError = nullptr;
    if (!store.LastError().empty()) lastError = store.LastError();
    return {{"writable", store.Writable()}, {"lastError", lastError}, {"unwritten", store.Unwritten()}};
});

}  // namespace
