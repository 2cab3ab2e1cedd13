#pragma once
// The runner's script language: one command per line, '#' starts a comment.
//   wait SECONDS | frames N | touch down X Y | touch move X Y | touch up
//   key down NAME | key up NAME | key tap NAME | click OBJECT_NAME | dump [FILE]
//   screenshot FILE | teleport X Z | pad down|up BUTTON | pad axis X Y | focus lost|gained | quit
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

/// The longest `wait` a script accepts.
inline constexpr double kMaxWaitSeconds = 1e7;

enum class ScriptOp { Wait, Frames, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, KeyTap, Click, Dump, Screenshot, Teleport, PadDown, PadUp, PadAxis, Focus, Quit };

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    int line = 0;
    double seconds = 0;  // wait
    float x = 0;         // coordinates for touch and teleport
    float y = 0;
    int count = 0;     // frames
    std::string text;  // key name, pad button name, object name or file
};

/// A script that cannot be read or parsed.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses a whole script; a bad line sets `error` to "line N: ..." and returns nothing.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& source, std::string& error);

/// What the script drives. Each action returns an empty string or an error message.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void TouchDown(float x, float y) = 0;
    virtual void TouchMove(float x, float y) = 0;
    virtual void TouchUp() = 0;
    virtual void KeyDown(const std::string& name) = 0;
    virtual void KeyUp(const std::string& name) = 0;
    virtual std::string Click(const std::string& objectName) = 0;
    virtual std::string Dump(const std::string& file) = 0;
    virtual std::string Screenshot(const std::string& file) = 0;
    virtual std::string Teleport(float x, float z) = 0;
    /// The gamepad (button names as SDL's game controller names them) and the window's focus.
    virtual void PadDown(const std::string& /*button*/) {}
    virtual void PadUp(const std::string& /*button*/) {}
    virtual void PadAxis(float /*x*/, float /*y*/) {}
    virtual void Focus(bool /*focused*/) {}
};

/// Feeds the commands to the host between frames.
class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptCommand> commands) : _commands(std::move(commands)) {}

    enum class Step { RunFrame, Finished, Quit, Failed };
    /// Runs commands until one asks for frames to pass (RunFrame), the script ends (Finished), a quit
    /// command is met (Quit) or a command fails (Failed, see Error()). Call once before every frame.
    Step BeforeFrame(ScriptHost& host, double frameTime);
    const std::string& Error() const { return _error; }

private:
    Step Fail(const ScriptCommand& command, const std::string& message);

    std::vector<ScriptCommand> _commands;
    size_t _next = 0;
    int _framesToWait = 0;
    double _secondsToWait = 0;
    std::vector<std::string> _keysToRelease;
    std::string _error;
};
