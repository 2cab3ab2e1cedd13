/*
 * Reports the active autoplay's goal and stuck time in the dump, or null without one.
 */
#include "app/Autoplay.h"
#include "app/StateDump.h"

namespace {

const DumpSection autoplay("autoplay", 210, [](const World&) -> nlohmann::ordered_json {
    const Autoplay* bot = Autoplay::Active();
    if (!bot) return nullptr;
    return {{"goal", bot->Goal()}, {"stuckSeconds", bot->StuckSeconds()}};
});

}  // namespace
