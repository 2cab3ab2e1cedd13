#pragma once
// The fuzz targets: one function per reader of outside input, fed one input at a time. The libFuzzer programs
// (tests/fuzz/main) and the corpus test of the normal suite call the same functions. A fault is a crash, a
// sanitizer report, an exception other than the refusal the reader documents, or a FuzzFault: a promise of the
// reader broken (a value written to the save lost, a readable save moved aside).
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Fuzz {

using Input = std::span<const uint8_t>;

class FuzzFault : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Throws a FuzzFault with `message` unless `holds`.
inline void Check(bool holds, const std::string& message) {
    if (!holds) throw FuzzFault(message);
}

inline std::string Text(Input input) { return {reinterpret_cast<const char*>(input.data()), input.size()}; }
inline Input Bytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

/// A save.db (followed, after a line "-wal-", by its save.db-wal) opened through KeyValueStore::Open.
void SaveStore(Input input);
/// A saved "Areas" text, read and restored into a SaveManager with a few areas.
void AreasText(Input input);
/// A saved "Backpack" text.
void BackpackText(Input input);
/// Any JSON asset, read through AssetReader as every kind of value: numbers, vectors and colours must come out finite.
void AnyAsset(Input input);
/// Data/Settings.json.
void SettingsAsset(Input input);
/// Data/ProductsList.json, with every product's template built.
void ProductsAsset(Input input);
/// An animator controller (Data/PlayerAnimator.json and its kind).
void AnimatorAsset(Input input);
/// Data/Publisher.json.
void PublisherAsset(Input input);
/// A scene file that may include the game's own, built with every builder of the game and run for two frames.
void SceneFileAsset(Input input);
/// A runner script, parsed and fed to a host that records nothing.
void ScriptText(Input input);

struct Target {
    const char* name;  // the folder of its corpus, and the libFuzzer program's name after "fuzz_"
    void (*run)(Input);
};

/// Every target.
std::span<const Target> Targets();
/// The target called `name`, or nullptr.
const Target* FindTarget(std::string_view name);

}  // namespace Fuzz
