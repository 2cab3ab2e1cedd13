/*
 * Holds one constant table that pairs a corpus folder's name with the function it feeds, and hands
 * it out whole or by name. The table outlives its callers, so the span and the pointers into it
 * stay valid.
 */
#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <array>

namespace Fuzz {

namespace {

constexpr std::array kTargets{
    Target{"save-store", SaveStore},       Target{"areas", AreasText},
    Target{"backpack", BackpackText},      Target{"asset-reader", AnyAsset},
    Target{"settings", SettingsAsset},     Target{"products", ProductsAsset},
    Target{"animator", AnimatorAsset},     Target{"publisher", PublisherAsset},
    Target{"scene-file", SceneFileAsset},  Target{"script", ScriptText},
};

}  // namespace

std::span<const Target> Targets() { return kTargets; }

const Target* FindTarget(std::string_view name) {
    const auto found = std::ranges::find_if(kTargets, [&](const Target& target) { return target.name == name; });
    return found == kTargets.end() ? nullptr : &*found;
}

}  // namespace Fuzz
