#pragma once
// The state dump: one JSON object, `frame`, `time`, `scene`, then one section per subsystem.
// A public interface: sections and fields are only ever added.
//
// A subsystem adds its section from its own file in app/dump/:
//   static const DumpSection section("player", 20, [](const World& world) -> nlohmann::ordered_json { ... });
// Sections appear in ascending order.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class World;

using DumpSectionWriter = nlohmann::ordered_json (*)(const World& world);

struct DumpSection {
    DumpSection(const char* name, int order, DumpSectionWriter writer);
    /// The section of that name alone; null for a name no section has.
    static nlohmann::ordered_json Write(const World& world, const std::string& name);
};

nlohmann::ordered_json DumpState(const World& world);
/// The named sections alone (`frame`, `time` and `scene` too), as the whole dump would show them.
nlohmann::ordered_json DumpSections(const World& world, const std::vector<std::string>& names);
