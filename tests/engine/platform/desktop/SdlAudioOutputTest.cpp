/*
 * Runs the mixer through SDL's disk driver, which writes the sound to a file instead of a sound
 * card, and measures that file. Environment variables choose the driver and the file, so they must
 * be set before the device is opened. One test pumps a mixer by itself, one starts the whole game
 * in a window, and one asks for a driver SDL does not have. The samples are judged by RMS, which
 * shows there is sound, and by peak, which shows it stays below full scale.
 */
#include "engine/platform/desktop/SdlAudioOutput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "game/core/GameAudio.h"
#include "support/RunSandscan.h"

namespace {

/// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) { setenv(name, value.c_str(), 1); }
    ~ScopedEnv() { unsetenv(_name); }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* _name;
};

/// The disk driver's file: stereo float samples.
std::vector<float> ReadSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops an incomplete sample at the end, and a file that cannot be opened gives
    // an empty vector, which the size checks in the tests then reject.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

struct Level {
    float peak = 0;
    double rms = 0;
};

Level LevelOf(const std::vector<float>& samples) {
    Level level;
    double energy = 0;
    for (float s : samples) {
        level.peak = std::max(level.peak, std::abs(s));
        energy += static_cast<double>(s) * s;
    }
    // Without the empty case this would be 0 / 0, which is NaN.
    level.rms = samples.empty() ? 0 : std::sqrt(energy / static_cast<double>(samples.size()));
    return level;
}

TEST(SdlAudioOutputTest, TheDiskDriverGetsABusyMixThatIsNotSilentAndDoesNotClip) {
    TempDir dir;
    const auto file = dir.Path() / "mix.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv target("SDL_DISKAUDIOFILE", file.string());
    {
        // The inner block destroys the output before the file is read. The output is declared
        // after the mixer, so it also goes first.
        Mixer mixer;
        GameAudio::LoadSounds(mixer);
        std::string error;
        auto output = SdlAudioOutput::Open(mixer.SampleRate(), &error);
        ASSERT_TRUE(output) << error;
        mixer.Play("Surf");
        mixer.Play("ChestFanfare");
        // Two seconds of a busy beach: a coin every 50 ms on top of the surf, the register and the bus.
        const Uint64 start = SDL_GetTicks64();
        for (int frame = 0; SDL_GetTicks64() - start < 2000; ++frame) {
            // At roughly 16 ms a frame, every third frame is a coin each 48 ms and every twentieth
            // a register each 320 ms.
            if (frame % 3 == 0) mixer.Play("Coin");
            if (frame % 20 == 0) mixer.Play("Register");
            if (frame == 10) mixer.Play("BusEngine");
            output->Pump(mixer);
            SDL_Delay(16);
        }
    }
    const std::vector<float> samples = ReadSamples(file);
    ASSERT_GT(samples.size(), 48000u * 2);  // over a second of stereo
    const Level level = LevelOf(samples);
    EXPECT_GT(level.rms, 0.02);
    EXPECT_LT(level.peak, 1.f);
}

TEST(SdlAudioOutputTest, TheGameInAWindowOpensTheDeviceAsItStartsAndTheBeachIsHeard) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TempDir dir;
    const auto file = dir.Path() / "mix.raw";
    const RunResult run = RunWindowed({"--frames", "60", "--data-dir", dir.Path().string()},
                                      {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("no sound"), std::string::npos) << run.err;
    const std::vector<float> samples = ReadSamples(file);
    // Samples are single floats, two to a stereo frame: 48000 of them are 24000 frames, half a
    // second at 48 kHz.
    ASSERT_GT(samples.size(), 48000u);  // half a second of stereo at least
    const Level level = LevelOf(samples);
    EXPECT_GT(level.rms, 0.01) << "the surf";
    EXPECT_LT(level.peak, 1.f);
}

TEST(SdlAudioOutputTest, ADriverThatIsNotThereGivesNoOutputAndSaysWhy) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::string error;
    EXPECT_FALSE(SdlAudioOutput::Open(48000, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
