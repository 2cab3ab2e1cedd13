/*
 * Collects section writers from all over the program in one sorted list and runs them against a
 * world to build the dump. Sections register through the DumpSection constructor, and the
 * functions below only read the list.
 */
#include "app/StateDump.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace {

struct SectionEntry {
    std::string name;
    int order;
    DumpSectionWriter writer;
};

std::vector<SectionEntry>& Sections() {
    // Created on first use, so sections registered during static initialisation of other files
    // find it ready whatever the order.
    static std::vector<SectionEntry> sections;
    return sections;
}

}  // namespace

DumpSection::DumpSection(const char* name, int order, DumpSectionWriter writer) {
    auto& sections = Sections();
    sections.push_back({name, order, writer});
    // Sections with equal order keep the order in which they registered.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const SectionEntry& a, const SectionEntry& b) { return a.order < b.order; });
}

nlohmann::ordered_json DumpSection::Write(const World& world, const std::string& name) {
    const auto& sections = Sections();
    const auto found = std::ranges::find_if(sections, [&name](const SectionEntry& entry) { return entry.name == name; });
    return found == sections.end() ? nlohmann::ordered_json() : found->writer(world);
}

nlohmann::ordered_json DumpState(const World& world) {
    nlohmann::ordered_json dump;
    dump["frame"] = Clock::FrameCount();
    dump["time"] = Clock::Now();
    dump["scene"] = world.ActiveSceneName();
    // The ordered JSON type keeps insertion order, so the sorted list decides the output order.
    for (const SectionEntry& section : Sections()) dump[section.name] = section.writer(world);
    return dump;
}

nlohmann::ordered_json DumpSections(const World& world, const std::vector<std::string>& names) {
    nlohmann::ordered_json dump;
    dump["frame"] = Clock::FrameCount();
    dump["time"] = Clock::Now();
    dump["scene"] = world.ActiveSceneName();
    for (const SectionEntry& section : Sections()) {
        // Follows the list's order, not that of `names`; unknown names are ignored.
        if (std::ranges::find(names, section.name) != names.end()) dump[section.name] = section.writer(world);
    }
    return dump;
}
