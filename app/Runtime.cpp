/*
 * Builds the game world on top of the save store, advances it one frame per call and turns the
 * outcome into an exit status. The constructor sets up assets, storage, script, subsystems and
 * first scene in that order, since each stage uses what came before. Frame() then lets the script
 * and the autoplay act on the world before stepping it, and returns false once a limit, the script
 * or a stuck autoplay ends the run. Finish() comes after the last frame and reads the failure and
 * stuck flags that Frame() left behind.
 */
#include "app/Runtime.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Autoplay.h"
#include "app/StateDump.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/ScreenSize.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/PublisherSettings.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameAudio.h"
#include "game/core/GameSettings.h"
#include "game/core/Settings.h"
#include "game/monetisation/Venmarro.h"
#include "game/player/PlayerMovement.h"
#include "game/scenes/Scenes.h"
#include "game/ui/PauseMenu.h"

namespace {

constexpr float kHeadlessFrameTime = 1.f / 60.f;
// The headless frame time as counted: totals of many float steps drift (1800 s would end 146 frames early).
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

// The environment variable wins over the folder set at build time; a variable that is set but
// empty counts as unset.
std::filesystem::path AssetsDir() {
    if (const char* dir = std::getenv("SANDSCAN_ASSETS"); dir && *dir) return dir;
    return SANDSCAN_ASSETS_DIR;
}

// Stores a value as an integer only if the whole text is one that fits an int: "12" becomes 12,
// while "12a", "+5", "99999999999" and the empty text stay strings.
void ApplyPref(const std::string& key, const std::string& value) {
    int number = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, number);
    if (ec == std::errc() && ptr == end && !value.empty()) {
        PlayerPrefs::SetInt(key, number);
    } else {
        PlayerPrefs::SetString(key, value);
    }
}

// Failure shows only in `error`, which is left untouched on success: an empty file also returns an
// empty text and is a valid script without commands.
std::string ReadFile(const std::string& path, std::string& error) {
    std::error_code ec;
    // Some platforms let a stream open a folder and fail only on reading, so folders are refused
    // up front with a clearer message.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read script " + path + ": it is a folder";
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read script " + path;
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = "cannot read script " + path;
        return {};
    }
    return text.str();
}

}  // namespace

Runtime::Runtime(const Options& options) : _options(options) {
    // The root must be set before the two loads below, which look up their assets.
    Resources::SetRoot(AssetsDir());
    // Validate the assets the game cannot start without, before anything is shown.
    Settings::Instance();
    PublisherSettings::Load();

    std::string notice;
    _store = KeyValueStore::Open(options.dataDir, &notice);
    if (!notice.empty()) std::cerr << "sandscan: " << notice << "\n";
    // PlayerPrefs must have its store before the --prefs values are applied, because ApplyPref
    // writes through it. They go in before the scene loads, so its objects already see them.
    PlayerPrefs::Install(_store.get());
    _store->WriteTogether([&] {
        for (const auto& [key, value] : options.prefs) ApplyPref(key, value);
    });
    ReportStorage();

    if (!options.scriptPath.empty()) {
        std::string error;
        const std::string source = ReadFile(options.scriptPath, error);
        // Parsing is skipped after a failed read, so `error` keeps the read message; both failures
        // then leave `commands` empty and end in the same ScriptError.
        auto commands = error.empty() ? ParseScript(source, error) : std::nullopt;
        if (!commands) throw ScriptError(options.scriptPath + ": " + error);
        _script = std::make_unique<ScriptRunner>(std::move(*commands));
    }

    // A width or height of 0 means not given, and each falls back on its own: width 720 alone
    // gives 720 by 1920.
    if (options.headless) ScreenSize::SetSize(options.width ? options.width : 1080, options.height ? options.height : 1920);
    Application::SetDevelopmentMode(options.dev);
    // Without a seed the run uses 1, as the autoplay does below, so repeated runs start from the
    // same random state.
    Random::InitState(options.seed.value_or(1));
    _world = std::make_unique<World>();
    InputSystem& input = InputSystem::Install(*_world);
    // The pointer stays null in a windowed run with neither script nor autoplay; the touch, key
    // and pad methods dereference it unchecked and must not be called then.
    if (options.headless || _script || options.autoplay) _scriptedInput = &input.SetSource<ScriptedInputSource>();
    EventSystem::Install(*_world);
    PhysicsWorld::Install(*_world);
    TweenManager::Install(*_world);
    NavigationWorld::Install(*_world);
    // Nothing draws a headless run, and no game code reads an animated part.
    if (options.headless) UnseenPoses::Install(*_world);
    GameAudio::LoadSounds(Mixer::Install(*_world));
    GameSettings::Apply();
    RegisterScenes(*_world);
    const std::string firstScene = options.scene.empty() ? "Boot" : options.scene;
    if (options.autoplay) _autoplay = std::make_unique<Autoplay>(options.seed.value_or(1));
    // The subsystems and the scene registrations have to be in place by now. An unknown name is
    // noticed by comparing the active scene afterwards.
    _world->LoadSceneImmediately(firstScene);
    if (_world->ActiveSceneName() != firstScene) throw std::runtime_error("unknown scene '" + firstScene + "'");
}

Runtime::~Runtime() {
    // The world goes first, while PlayerPrefs still has its store for objects that use it during
    // teardown. The pointer is then cleared before the store itself is destroyed with the members.
    _world.reset();
    PlayerPrefs::Install(nullptr);
}

// A frame limit takes precedence over a time limit, and with neither the run is unlimited. The
// small tolerance absorbs rounding, so a sum that lands just under the limit doesn't cost an extra
// frame.
bool Runtime::LimitReached() const {
    if (_options.frames) return _framesRun >= *_options.frames;
    if (_options.seconds) return _secondsRun >= *_options.seconds - 1e-6;
    return false;
}

void Runtime::ReportStorage() {
    for (const std::string& line : _store->TakeNotices()) std::cerr << "sandscan: " << line << "\n";
}

bool Runtime::Frame(float deltaSeconds) {
    // Checked before the script, so commands still pending when the limit is reached don't run; a
    // limit of 0 frames ends the run without a step.
    if (LimitReached()) return false;
    if (_script) {
        // The script gets the length of the previous frame, as the coming one hasn't run yet.
        switch (_script->BeforeFrame(*this, _lastDelta)) {
            case ScriptRunner::Step::RunFrame: break;
            case ScriptRunner::Step::Quit: return false;
            // Only stored here; Finish() prints it and returns 2.
            case ScriptRunner::Step::Failed: _failure = _script->Error(); return false;
            // Without a limit a scripted run ends with its script; with one it runs on.
            case ScriptRunner::Step::Finished:
                if (!_options.frames && !_options.seconds) return false;
                break;
        }
    }
    const float delta = _options.headless ? kHeadlessFrameTime : deltaSeconds;
    if (_autoplay) {
        _autoplay->BeforeFrame(*_world, *this, _lastDelta);
        if (_autoplay->Stuck()) {
            _stuck = true;
            return false;
        }
    }
    _world->Step(delta);
    _lastDelta = _options.headless ? kHeadlessFrameSeconds : delta;
    ++_framesRun;
    // Headless time is the frame count times the exact step, so rounding can't pile up: frame 90
    // gives 1.5 s. Windowed frames vary in length and have to be summed.
    _secondsRun = _options.headless ? _framesRun * kHeadlessFrameSeconds : _secondsRun + delta;
    // Values whose write failed are tried again now and then (without waiting for a lock).
    _store->Flush();
    ReportStorage();
    return true;
}

int Runtime::Finish() {
    // A failed script returns at once, without the final screenshot or dump.
    if (!_failure.empty()) {
        std::cerr << "sandscan: " << _options.scriptPath << ": " << _failure << "\n";
        return 2;
    }
    // A stuck autoplay still gets its screenshot and dump. It returns 3 only if they and the save
    // succeed; an error there turns the status into 1.
    if (_stuck) {
        std::cerr << "sandscan: autoplay stuck: no progress for " << Autoplay::kStuckSeconds << " s (goal "
                  << _autoplay->Goal() << "); state: " << _autoplay->LastState().dump() << "\n";
    }
    std::string error;
    if (!_options.screenshotPath.empty()) error = Screenshot(_options.screenshotPath);
    // The last try to write what failed, before the dump reports the store.
    _store->Flush(true);
    ReportStorage();
    // The first error wins: after a failed screenshot no dump is written, and unsaved values are
    // then not reported as the error.
    if (error.empty() && !_options.dumpPath.empty()) error = WriteDump(_options.dumpPath);
    if (error.empty() && _store->Unwritten() > 0)
        error = "progress not saved: " + std::to_string(_store->Unwritten()) + " value(s) could not be written to " +
                _store->Path().string();
    if (!error.empty()) {
        std::cerr << "sandscan: " << error << "\n";
        return 1;
    }
    return _stuck ? 3 : 0;
}

std::string Runtime::WriteDump(const std::string& file) {
    const std::string text = DumpState(*_world).dump(2) + "\n";
    // An empty name also means standard output, which is what a script's `dump` without a file
    // passes.
    if (file.empty() || file == "-") {
        std::cout << text << std::flush;
        return std::cout ? "" : "cannot write the state dump to standard output";
    }
    std::ofstream out(file, std::ios::binary);
    if (!out) return "cannot write " + file;
    out << text;
    out.close();
    // A full disk fails the flush at close, not the write.
    if (!out) return "cannot write " + file + " (disk full or write error)";
    return "";
}

void Runtime::TouchDown(float x, float y) { _scriptedInput->TouchDown(x, y); }
void Runtime::TouchMove(float x, float y) { _scriptedInput->TouchMove(x, y); }
void Runtime::TouchUp() { _scriptedInput->TouchUp(); }
// ParseLine has already refused unknown names, so a script's name resolves here. Other callers
// must pass a known name too, since the result is dereferenced unchecked; the same holds for KeyUp
// and the pad buttons.
void Runtime::KeyDown(const std::string& name) { _scriptedInput->KeyDown(*KeyFromName(name)); }
void Runtime::KeyUp(const std::string& name) { _scriptedInput->KeyUp(*KeyFromName(name)); }
void Runtime::PadDown(const std::string& button) { _scriptedInput->PadDown(*PadButtonFromName(button)); }
void Runtime::PadUp(const std::string& button) { _scriptedInput->PadUp(*PadButtonFromName(button)); }
void Runtime::PadAxis(float x, float y) { _scriptedInput->PadStick(x, y); }

void Runtime::Focus(bool focused) {
    // The two flags are opposites: losing focus passes true (paused) here and false (focused) to
    // the menu.
    if (auto* venmarro = _world->FindObjectOfType<VenmarroSDK::Venmarro>(true)) venmarro->OnApplicationPause(!focused);
    if (PauseMenu* menu = PauseMenu::Instance()) menu->OnFocusChanged(focused);
}

// Presses the first button with that name and stops, so further buttons of the same name are left
// alone.
std::string Runtime::Click(const std::string& objectName) {
    for (Button* button : _world->FindObjectsOfType<Button>()) {
        if (button->gameObject().Name() != objectName) continue;
        button->Press();
        return "";
    }
    return "no active button named '" + objectName + "'";
}

std::string Runtime::Dump(const std::string& file) { return WriteDump(file); }

std::string Runtime::Screenshot(const std::string& file) {
    if (!_screenshot) return "screenshot needs the window (run without --headless)";
    return _screenshot(file);
}

std::string Runtime::Teleport(float x, float z) {
    PlayerMovement* player = _world->FindObjectOfType<PlayerMovement>();
    if (!player) return "teleport: this scene has no player";
    Transform& body = player->transform();
    // The height is kept and only x and z change. The velocity is cleared below so that earlier
    // movement doesn't carry the player away from the new spot.
    body.SetPosition({x, body.Position().y, z});
    if (auto* rb = player->gameObject().GetComponent<Rigidbody>()) rb->SetVelocity(Vector3{0.f});
    return "";
}
