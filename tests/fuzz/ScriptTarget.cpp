// The runner's script language: parsed, then fed to a host that does nothing, for a bounded number of frames.
#include "app/Script.h"
#include "fuzz/FuzzTargets.h"

namespace Fuzz {

namespace {

// Accepts whatever a script asks and answers with empty strings, so a failed step cannot be blamed
// on a refusal by the host.
class IdleHost : public ScriptHost {
public:
    void TouchDown(float, float) override {}
    void TouchMove(float, float) override {}
    void TouchUp() override {}
    void KeyDown(const std::string&) override {}
    void KeyUp(const std::string&) override {}
    std::string Click(const std::string&) override { return {}; }
    std::string Dump(const std::string&) override { return {}; }
    std::string Screenshot(const std::string&) override { return {}; }
    std::string Teleport(float, float) override { return {}; }
};

// At 60 frames a second this is about 167 seconds of script time. A script still waiting by then
// simply ends without a fault.
constexpr int kMaxFrames = 10000;

}  // namespace

void ScriptText(Input input) {
    std::string error;
    auto commands = ParseScript(Text(input), error);
    if (!commands) {
        // Refusing a script is a proper result, provided the message begins with the line it is
        // about.
        Check(error.starts_with("line "), "a script error that names no line: " + error);
        return;
    }
    ScriptRunner runner(std::move(*commands));
    IdleHost host;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        const ScriptRunner::Step step = runner.BeforeFrame(host, 1.0 / 60);
        Check(step != ScriptRunner::Step::Failed, "a command failed on a host that refuses nothing: " + runner.Error());
        // Failed has been ruled out above, so another answer than RunFrame means the script is
        // over.
        if (step != ScriptRunner::Step::RunFrame) return;
    }
}

}  // namespace Fuzz
