/*
 * Gives a fuzz target a place on disk for its input and can put that input in place of one game
 * asset. AssetsWith fills the target's scratch folder with links to the assets, swaps one for a
 * real file and points Resources there until it is destroyed.
 */
#include "fuzz/Scratch.h"

#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/storage/Resources.h"

namespace fs = std::filesystem;

namespace Fuzz {

namespace {

class ProcessFolder {
public:
    // The process id keeps fuzzers that run side by side out of each other's files.
    ProcessFolder() : path(fs::temp_directory_path() / ("sandscan-fuzz-" + std::to_string(getpid()))) {}
    ~ProcessFolder() {
        // The error is swallowed because an exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;

    const fs::path path;
};

/// Links every entry of the game's asset folders (Data, scenes, ...) into `root`, so that one file can be replaced.
void MirrorAssets(const fs::path& root) {
    const fs::path assets = SANDSCAN_ASSETS_DIR;
    for (const fs::directory_entry& folder : fs::directory_iterator(assets)) {
        fs::create_directories(root / folder.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            fs::create_symlink(entry.path(), root / folder.path().filename() / entry.path().filename());
    }
}

}  // namespace

fs::path ScratchFolder(std::string_view target) {
    static const ProcessFolder process;
    const fs::path folder = process.path / target;
    fs::create_directories(folder);
    return folder;
}

void WriteFile(const fs::path& file, Input input) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    // A failed write may stay hidden in the buffer, so the stream is flushed before its state is
    // tested.
    Check(static_cast<bool>(stream.flush()), "could not write " + file.string());
}

AssetsWith::AssetsWith(std::string_view target, std::string_view path, Input input) {
    const fs::path root = ScratchFolder(target) / "assets";
    // The links are made once per target, and later inputs reuse the tree.
    if (!fs::exists(root)) MirrorAssets(root);
    const fs::path file = root / (std::string(path) + ".json");
    fs::create_directories(file.parent_path());
    // Without this removal the write would follow the link and overwrite the asset in the game's
    // own folder.
    fs::remove(file);  // the link to the game's own file
    WriteFile(file, input);
    Resources::SetRoot(root);
}

AssetsWith::~AssetsWith() { Resources::SetRoot(SANDSCAN_ASSETS_DIR); }

}  // namespace Fuzz
