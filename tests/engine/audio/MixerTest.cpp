/*
 * Runs the Mixer without any sound hardware, using square tones made in memory. Most tests start
 * sounds and pull blocks out with MixFor, then judge the peak, the energy and the voices still
 * active; the sound lasts only as long as blocks are pulled. The last tests call Pump as a game
 * frame would, with an output that arrives later through a future. Promises held by the tests
 * decide when sounds or devices become ready, so no test depends on real time or threads.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <vector>

#include "engine/audio/Synth.h"

namespace {

// Sounds and mixer share this rate, so at pitch 1 a sound's length in seconds equals the time it
// takes to mix.
constexpr int kRate = 48000;

/// A full-scale square tone: the loudest a sound can be.
Sound Loud(const char* name, float seconds, int maxVoices, bool loop = false) {
    std::vector<float> samples = Synth::Silence(kRate, seconds);
    // The sign changes every 40 samples, so one period is 80 samples, or 600 Hz at this rate.
    // Every sample is at -1 or 1, so two voices added without any limiting could already reach 2.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 40) % 2 ? 1.f : -1.f;
    return {name, std::move(samples), 1.f, maxVoices, loop};
}

struct Mix {
    float peak = 0;
    double energy = 0;
};

/// Mixes `seconds` in device-sized blocks.
Mix MixFor(Mixer& mixer, float seconds) {
    // Two floats for each frame, left and right, so 512 frames need 1024 values.
    std::vector<float> block(2 * 512);
    Mix result;
    // Only whole blocks are mixed, so the time is rounded up: 1/30 s is 1600 frames and becomes
    // four blocks, or 2048 frames. Tests must leave that margin when they expect a voice to be
    // still playing.
    for (int done = 0; done < static_cast<int>(seconds * kRate); done += 512) {
        mixer.Mix(block.data(), 512);
        for (float s : block) {
            result.peak = std::max(result.peak, std::abs(s));
            result.energy += static_cast<double>(s) * s;
        }
    }
    return result;
}

class MixerTest : public ::testing::Test {
protected:
    Mixer mixer{kRate};
};

/// A device that takes a tenth of a second each time it is pumped and keeps the loudest sample it got.
class RecordingOutput : public IAudioOutput {
public:
    // The peak belongs to the caller and must outlive the last Pump. It is only ever raised here,
    // so the caller has to start it at 0.
    explicit RecordingOutput(float* peak) : _peak(peak) {}
    void Pump(Mixer& mixer) override {
        // 9600 floats are 4800 stereo frames, which is 0.1 s per call regardless of the frame time
        // given to the mixer.
        std::vector<float> block(2 * kRate / 10);
        mixer.Mix(block.data(), block.size() / 2);
        for (float s : block) *_peak = std::max(*_peak, std::abs(s));
    }

private:
    float* _peak;
};

TEST_F(MixerTest, ManyLoudSoundsAtOnceStayWithinTheirLimitsAndNeverClip) {
    mixer.Add(Loud("Coin", 0.3f, 4));
    mixer.Add(Loud("Thud", 0.3f, 3));
    // Thirty coins and thirty thuds in one second, as when a bus load pays at once.
    Mix mix;
    for (int i = 0; i < 30; ++i) {
        mixer.Play("Coin");
        mixer.Play("Thud");
        // Four coins and three thuds make seven. A new pair starts about every 0.04 s while each
        // sound lasts 0.3 s, so without the limits some seven of each would overlap.
        EXPECT_LE(mixer.VoiceCount(), 7u);
        const Mix part = MixFor(mixer, 1.f / 30.f);
        mix.peak = std::max(mix.peak, part.peak);
    }
    EXPECT_LT(mix.peak, 1.f);
    // The lower bound keeps the test honest: a mixer that avoids clipping by making everything
    // very quiet would fail here.
    EXPECT_GT(mix.peak, 0.7f);
    // Every voice ends with its sound.
    MixFor(mixer, 0.4f);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(MixerTest, TheMixerNeverHoldsMoreThanSixteenVoicesAndKeepsItsLoop) {
    mixer.Add(Loud("Bed", 1.f, 1, true));
    const int bed = mixer.Play("Bed");
    // Each sound has its own name and a limit of one voice, so no limit per sound takes effect and
    // only the total of the mixer can stop the twenty.
    for (int i = 0; i < 20; ++i) mixer.Add(Loud(("S" + std::to_string(i)).c_str(), 1.f, 1));
    for (int i = 0; i < 20; ++i) mixer.Play("S" + std::to_string(i));
    EXPECT_EQ(mixer.VoiceCount(), Mixer::kMaxVoices);
    // The bed is the oldest voice, so making room by age alone would have ended it first.
    EXPECT_TRUE(mixer.IsPlaying(bed));
}

TEST_F(MixerTest, SoundOffSilencesAtOnceAndSkipsOneShotsButKeepsTheLoopForLater) {
    mixer.Add(Loud("Bed", 0.5f, 1, true));
    mixer.Add(Loud("Coin", 0.2f, 4));
    mixer.Play("Bed");
    EXPECT_GT(MixFor(mixer, 0.1f).energy, 0);

    mixer.SetEnabled(false);
    MixFor(mixer, 0.02f);  // the short fade
    EXPECT_EQ(MixFor(mixer, 0.2f).peak, 0.f);
    // A result of 0 means that no voice was started.
    EXPECT_EQ(mixer.Play("Coin"), 0);
    EXPECT_EQ(mixer.History().size(), 1u);  // the bed only: a sound not played is not recorded

    mixer.SetEnabled(true);
    MixFor(mixer, 0.02f);
    // Play is not called again, so what is heard here can only be the bed that was kept while the
    // sound was off.
    EXPECT_GT(MixFor(mixer, 0.1f).peak, 0.5f);
}

TEST_F(MixerTest, PauseHoldsWhatPlaysWhileSoundsStartedDuringThePausePlay) {
    mixer.Add(Loud("Bed", 0.5f, 1, true));
    mixer.Add(Loud("Click", 0.05f, 2));
    mixer.Play("Bed");
    mixer.SetPaused(true);
    EXPECT_EQ(MixFor(mixer, 0.1f).peak, 0.f);
    mixer.Play("Click");
    // The click lasts 0.05 s and fits into this stretch, which leaves the next one silent unless
    // the held bed leaks through.
    EXPECT_GT(MixFor(mixer, 0.1f).peak, 0.f);
    EXPECT_EQ(MixFor(mixer, 0.1f).peak, 0.f);  // the click is over, the bed still held
    mixer.SetPaused(false);
    EXPECT_GT(MixFor(mixer, 0.1f).peak, 0.f);
}

TEST_F(MixerTest, PitchChangesHowLongASoundLastsAndTheHistoryKeepsTheLast32) {
    mixer.Add(Loud("Beep", 0.1f, 2));
    mixer.Play("Beep", 2.f);
    // At pitch 2 the 0.1 s sound is over after 0.05 s. At pitch 0.5 it lasts 0.2 s, so it is still
    // playing after the 0.15 s mixed below.
    MixFor(mixer, 0.06f);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    mixer.Play("Beep", 0.5f);
    MixFor(mixer, 0.15f);
    EXPECT_EQ(mixer.VoiceCount(), 1u);

    // Nothing is mixed between these plays, so the history can fill up only if plays beyond the
    // sound's two voices are recorded as well.
    for (int i = 0; i < 40; ++i) mixer.Play("Beep");
    EXPECT_EQ(mixer.History().size(), Mixer::kHistorySize);
    EXPECT_EQ(mixer.Play("Nothing"), 0);
}

TEST_F(MixerTest, SoundsAddedLaterArriveInOrderBeforeTheNextLookUpOrAdd) {
    std::promise<std::vector<Sound>> made;
    mixer.AddLater(made.get_future());
    std::vector<Sound> sounds;
    sounds.push_back(Loud("Surf", 0.5f, 1, true));
    sounds.push_back(Loud("Beep", 0.1f, 2));
    made.set_value(std::move(sounds));

    // Added after the pending ones: it replaces theirs rather than being replaced by it.
    mixer.Add(Loud("Beep", 0.2f, 2));
    ASSERT_NE(mixer.Find("Surf"), nullptr);
    EXPECT_TRUE(mixer.Find("Surf")->loop);
    EXPECT_EQ(mixer.Find("Beep")->samples.size(), static_cast<size_t>(0.2f * kRate));
    EXPECT_NE(mixer.Play("Surf"), 0);
}

TEST_F(MixerTest, VoicesWaitForAnOutputStillOpeningAndThenPlayFromTheirStart) {
    std::promise<std::unique_ptr<IAudioOutput>> opening;
    mixer.SetOutputLater(opening.get_future());
    mixer.Add(Loud("Beep", 0.15f, 1));
    const int beep = mixer.Play("Beep");
    // Thirty frames are 0.5 s, more than three times the length of the beep, so a mixer that let
    // voices advance while waiting would have finished it.
    for (int frame = 0; frame < 30; ++frame) mixer.Pump(1.f / 60);
    EXPECT_TRUE(mixer.IsPlaying(beep)) << "half a second passed while the device opened: nothing was heard yet";

    float peak = 0;
    opening.set_value(std::make_unique<RecordingOutput>(&peak));
    // The first Pump after the device is ready both takes it over and plays through it. That
    // covers 0.1 s of the 0.15 s beep; the second Pump reaches 0.2 s and ends it.
    mixer.Pump(1.f / 60);
    ASSERT_NE(mixer.Output(), nullptr);
    EXPECT_GT(peak, 0.5f);
    EXPECT_TRUE(mixer.IsPlaying(beep)) << "a tenth of a second of it is played, not its end";
    mixer.Pump(1.f / 60);
    EXPECT_FALSE(mixer.IsPlaying(beep));
}

TEST_F(MixerTest, WithoutADeviceInTheEndTheVoicesAdvanceAsTheFramesGo) {
    std::promise<std::unique_ptr<IAudioOutput>> opening;
    mixer.SetOutputLater(opening.get_future());
    mixer.Add(Loud("Beep", 0.15f, 1));
    const int beep = mixer.Play("Beep");
    // A null output is the answer that no device could be opened, as opposed to one that is still
    // opening.
    opening.set_value(nullptr);
    mixer.Pump(0.1f);
    EXPECT_EQ(mixer.Output(), nullptr);
    EXPECT_TRUE(mixer.IsPlaying(beep));
    // The beep ends only if the time of both calls counts: 0.1 + 0.1 = 0.2 s is past its 0.15 s,
    // while one call alone would leave it playing.
    mixer.Pump(0.1f);
    EXPECT_FALSE(mixer.IsPlaying(beep));
}

}  // namespace
