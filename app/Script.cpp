/*
 * Turns script text into checked commands and then plays them against a host, between frames.
 * ParseScript() handles the whole text before anything runs, so a bad last line stops the script
 * from starting. BeforeFrame() keeps its place between calls: it first releases tapped keys, then
 * serves a pending wait, and only then runs commands until one needs frames to pass. Names and
 * numbers are checked while parsing, which is why playing them passes them on unchecked.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/input/Input.h"

namespace {

// The largest coordinate a touch or a teleport accepts; the beach is a few hundred units wide.
constexpr float kMaxCoordinate = 1e6f;

/// A finite number of at most `limit` in size.
template <class Number>
bool ToFinite(const std::string& text, Number& out, Number limit) {
    const char* end = text.data() + text.size();
    // The whole text must be consumed, so "1.5x" fails. from_chars also accepts "inf" and "nan",
    // which the isfinite test turns away.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && std::fabs(out) <= limit;
}

bool ToFloat(const std::string& text, float& out) { return ToFinite(text, out, kMaxCoordinate); }

// Refuses trailing characters, a leading '+' and values that overflow an int; the callers check
// the sign.
bool ToInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at any whitespace, so a carriage return from a Windows line ending disappears and a name
// can't contain spaces.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Parses one non-empty line; returns an error message or "".
std::string ParseLine(const std::vector<std::string>& w, ScriptCommand& c) {
    // ParseScript skips lines without words, so the first word exists.
    const std::string& verb = w[0];
    const size_t args = w.size() - 1;
    // Counts the words after the verb and returns the usage message on a mismatch. It has to run
    // before w[1] is read.
    auto expect = [&](size_t n, const char* form) -> std::string {
        return args == n ? "" : std::string("expected '") + form + "'";
    };
    if (verb == "wait") {
        c.op = ScriptOp::Wait;
        if (auto e = expect(1, "wait SECONDS"); !e.empty()) return e;
        if (!ToFinite(w[1], c.seconds, kMaxWaitSeconds) || c.seconds < 0)
            return "'" + w[1] + "' is not a number of seconds";
    } else if (verb == "frames") {
        c.op = ScriptOp::Frames;
        if (auto e = expect(1, "frames N"); !e.empty()) return e;
        if (!ToInt(w[1], c.count) || c.count < 0) return "'" + w[1] + "' is not a frame count";
    } else if (verb == "touch") {
        // Handled before the other forms because it takes no coordinates.
        if (args >= 1 && w[1] == "up") {
            c.op = ScriptOp::TouchUp;
            return expect(1, "touch up");
        }
        if (args < 1 || (w[1] != "down" && w[1] != "move")) return "expected 'touch down X Y', 'touch move X Y' or 'touch up'";
        c.op = w[1] == "down" ? ScriptOp::TouchDown : ScriptOp::TouchMove;
        if (args != 3 || !ToFloat(w[2], c.x) || !ToFloat(w[3], c.y)) return "expected 'touch " + w[1] + " X Y' with numbers";
    } else if (verb == "key") {
        if (args != 2 || (w[1] != "down" && w[1] != "up" && w[1] != "tap")) return "expected 'key down|up|tap NAME'";
        c.op = w[1] == "down" ? ScriptOp::KeyDown : w[1] == "up" ? ScriptOp::KeyUp : ScriptOp::KeyTap;
        // Checked now because the host looks the name up again and relies on finding it.
        if (!KeyFromName(w[2])) return "unknown key '" + w[2] + "'";
        c.text = w[2];
    } else if (verb == "click") {
        c.op = ScriptOp::Click;
        if (auto e = expect(1, "click OBJECT_NAME"); !e.empty()) return e;
        c.text = w[1];
    } else if (verb == "dump") {
        c.op = ScriptOp::Dump;
        if (args > 1) return "expected 'dump [FILE]'";
        // Without a file the text stays empty, which the runtime takes as standard output.
        if (args == 1) c.text = w[1];
    } else if (verb == "screenshot") {
        c.op = ScriptOp::Screenshot;
        if (auto e = expect(1, "screenshot FILE"); !e.empty()) return e;
        c.text = w[1];
    } else if (verb == "teleport") {
        c.op = ScriptOp::Teleport;
        // The Z coordinate travels in `y`; BeforeFrame hands it on as the host's second argument.
        if (args != 2 || !ToFloat(w[1], c.x) || !ToFloat(w[2], c.y)) return "expected 'teleport X Z' with numbers";
    } else if (verb == "pad") {
        if (args >= 1 && w[1] == "axis") {
            c.op = ScriptOp::PadAxis;
            if (args != 3 || !ToFloat(w[2], c.x) || !ToFloat(w[3], c.y)) return "expected 'pad axis X Y' with numbers";
            // ToFloat allows far larger numbers, so the stick's range needs its own test; exactly
            // -1 and 1 are accepted.
            if (std::abs(c.x) > 1 || std::abs(c.y) > 1) return "pad axis values must lie in -1 to 1";
            return "";
        }
        if (args != 2 || (w[1] != "down" && w[1] != "up")) return "expected 'pad down|up BUTTON' or 'pad axis X Y'";
        c.op = w[1] == "down" ? ScriptOp::PadDown : ScriptOp::PadUp;
        if (!PadButtonFromName(w[2])) return "unknown pad button '" + w[2] + "'";
        c.text = w[2];
    } else if (verb == "focus") {
        c.op = ScriptOp::Focus;
        if (args != 1 || (w[1] != "lost" && w[1] != "gained")) return "expected 'focus lost' or 'focus gained'";
        // `count` doubles as a flag here: 1 for gained, 0 for lost.
        c.count = w[1] == "gained" ? 1 : 0;
    } else if (verb == "quit") {
        c.op = ScriptOp::Quit;
        return expect(0, "quit");
    } else {
        return "unknown command '" + verb + "'";
    }
    return "";
}

}  // namespace

// Stops at the first bad line and discards the commands before it. A source with no commands gives
// an empty list, which is not an error.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& source, std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream stream(source);
    int lineNumber = 0;
    for (std::string line; std::getline(stream, line);) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // file.
        ++lineNumber;
        // Cuts at the first '#' wherever it stands, so a name or file can't contain one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        ScriptCommand command;
        command.line = lineNumber;
        if (const std::string message = ParseLine(words, command); !message.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + message;
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

ScriptRunner::Step ScriptRunner::Fail(const ScriptCommand& command, const std::string& message) {
    _error = "line " + std::to_string(command.line) + ": " + message;
    return Step::Failed;
}

// Expects one call per frame, since each call uses up one frame of a pending wait. `frameTime` is
// the length in seconds to charge for that frame.
ScriptRunner::Step ScriptRunner::BeforeFrame(ScriptHost& host, double frameTime) {
    const bool released = !_keysToRelease.empty();
    // Keys tapped in the previous call go up now, after a frame that saw them down. This comes
    // before the wait checks, so a tap followed by a long wait is still a short press.
    for (const std::string& key : _keysToRelease) host.KeyUp(key);
    _keysToRelease.clear();
    if (_framesToWait > 0) {
        --_framesToWait;
        return Step::RunFrame;
    }
    // The tolerance keeps a rounding remainder from costing another frame. At 1/60 s, `wait 0.05`
    // leaves about 0.033, then 0.017, then roughly 0: three frames pass and the fourth call goes
    // on with the script.
    if (_secondsToWait > 1e-6) {
        _secondsToWait -= frameTime;
        return Step::RunFrame;
    }
    // Commands that need no time run back to back in one call, so the next frame sees their
    // combined effect.
    while (_next < _commands.size()) {
        // Advances before running the command, so a wait that returns from here isn't started
        // again on the next call.
        const ScriptCommand& c = _commands[_next++];
        std::string failure;
        switch (c.op) {
            case ScriptOp::Wait:
                // A wait of 0 falls through to the next command without a frame, as does `frames
                // 0`.
                if (c.seconds > 0) {
                    _secondsToWait = c.seconds - frameTime;  // this frame is the first of the wait
                    return Step::RunFrame;
                }
                break;
            case ScriptOp::Frames:
                if (c.count > 0) {
                    // The frame about to run is the first one: `frames 3` stores 2, the next two
                    // calls count it down to 0, and the fourth call goes on.
                    _framesToWait = c.count - 1;
                    return Step::RunFrame;
                }
                break;
            case ScriptOp::TouchDown: host.TouchDown(c.x, c.y); break;
            case ScriptOp::TouchMove: host.TouchMove(c.x, c.y); break;
            case ScriptOp::TouchUp: host.TouchUp(); break;
            case ScriptOp::KeyDown: host.KeyDown(c.text); break;
            case ScriptOp::KeyUp: host.KeyUp(c.text); break;
            case ScriptOp::KeyTap:
                host.KeyDown(c.text);
                // Released at the start of the next call, because a key pressed and released
                // before the same frame would not be held during it.
                _keysToRelease.push_back(c.text);
                break;
            case ScriptOp::Click: failure = host.Click(c.text); break;
            case ScriptOp::Dump: failure = host.Dump(c.text); break;
            case ScriptOp::Screenshot: failure = host.Screenshot(c.text); break;
            case ScriptOp::Teleport: failure = host.Teleport(c.x, c.y); break;
            case ScriptOp::PadDown: host.PadDown(c.text); break;
            case ScriptOp::PadUp: host.PadUp(c.text); break;
            case ScriptOp::PadAxis: host.PadAxis(c.x, c.y); break;
            case ScriptOp::Focus: host.Focus(c.count != 0); break;
            // Moves past the last command, so nothing after `quit` can run in a later call.
            case ScriptOp::Quit: _next = _commands.size(); return Step::Quit;
        }
        // Only click, dump, screenshot and teleport can set a message; the other actions report
        // nothing back.
        if (!failure.empty()) return Fail(c, failure);
    }
    // A tapped key released here still needs a frame to be seen.
    return released ? Step::RunFrame : Step::Finished;
}
