#pragma once
// The game process without its front end: the world with its subsystems, the save file and the scenes.
// The headless runner and the windowed game both drive it one frame at a time.
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Script.h"
#include "engine/core/World.h"

class Autoplay;
class KeyValueStore;
class ScriptedInputSource;

class Runtime : public ScriptHost {
public:
    /// Opens the save (moving a broken one aside), applies --prefs and loads the first scene.
    /// Throws AssetError when a required asset is missing or malformed.
    explicit Runtime(const Options& options);
    ~Runtime() override;

    World& world() { return *_world; }
    /// Runs the script (if any) and one frame; false when the run is over.
    bool Frame(float deltaSeconds);
    /// Ends the run: reports a script failure or a stuck autoplay (3), writes the final screenshot and dump. The exit status.
    int Finish();
    /// How the front end writes a PNG of the current frame; without one, `screenshot` is an error.
    void SetScreenshotHandler(std::function<std::string(const std::string& file)> handler) {
        _screenshot = std::move(handler);
    }
    /// Writes the state dump to a file, or to standard output for "-".
    std::string WriteDump(const std::string& file);

    // ScriptHost
    void TouchDown(float x, float y) override;
    void TouchMove(float x, float y) override;
    void TouchUp() override;
    void KeyDown(const std::string& name) override;
    void KeyUp(const std::string& name) override;
    std::string Click(const std::string& objectName) override;
    std::string Dump(const std::string& file) override;
    std::string Screenshot(const std::string& file) override;
    std::string Teleport(float x, float z) override;
    void PadDown(const std::string& button) override;
    void PadUp(const std::string& button) override;
    void PadAxis(float x, float y) override;
    /// The window's focus: the ads hear of it as a pause, and losing it pauses the game.
    void Focus(bool focused) override;

protected:
    Options _options;

private:
    bool LimitReached() const;
    /// Prints the store's new notices (a failed write, an unreadable value) on standard error.
    void ReportStorage();

    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<World> _world;
    ScriptedInputSource* _scriptedInput = nullptr;
    std::unique_ptr<ScriptRunner> _script;
    std::unique_ptr<Autoplay> _autoplay;
    bool _stuck = false;
    double _lastDelta = 1.0 / 60.0;
    int _framesRun = 0;
    double _secondsRun = 0;
    std::string _failure;
    std::function<std::string(const std::string&)> _screenshot;
};
