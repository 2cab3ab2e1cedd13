// The real game in a real window (under Xvfb in CI): the beach renders and the player is where the camera puts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "support/RunSandscan.h"

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[static_cast<size_t>((y * width + x) * 3)]; }
};

Image Load(const std::filesystem::path& path) {
    Image image;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (!pixels) return image;
    image.rgb.assign(pixels, pixels + image.width * image.height * 3);
    stbi_image_free(pixels);
    return image;
}

int Difference(const unsigned char* a, const unsigned char* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(WindowSmokeTest, BeachRendersAndThePlayerIsDrawnWhereTheCameraProjectsIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TempDir dir;
    const auto shot = dir.Path() / "shot.png";
    const RunResult run = RunWindowed({"--frames", "30", "--data-dir", dir.Path().string(), "--screenshot",
                                       shot.string(), "--dump-state", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Image image = Load(shot);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // Not blank: the frame holds many colours, and the most common one (the background) is far from all of it.
    std::map<int, int> histogram;
    for (int y = 0; y < image.height; y += 4) {
        for (int x = 0; x < image.width; x += 4) {
            const unsigned char* p = image.At(x, y);
            ++histogram[(p[0] / 16) << 8 | (p[1] / 16) << 4 | (p[2] / 16)];
        }
    }
    EXPECT_GT(histogram.size(), 40u);
    const auto background = std::max_element(histogram.begin(), histogram.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LT(background->second, static_cast<int>(image.width * image.height / 16 * 0.8));

    // Start-up is timed to the first frame presented, which is the game's own: the boot scene shows nothing.
    const auto render = run.Dump()["render"];
    ASSERT_TRUE(render["firstGameFrameSeconds"].is_number()) << run.out;
    EXPECT_GT(render["firstGameFrameSeconds"].get<float>(), 0.f);
    EXPECT_EQ(render["firstGameFrameSeconds"].get<float>(), render["firstFrameSeconds"].get<float>());
    EXPECT_EQ(render["framesPresented"].get<int>(), 29) << "30 frames, the boot scene's not shown";

    // The player: around its projected point many pixels differ from what lies a little further away.
    const auto screen = run.Dump()["view"]["playerScreen"];
    ASSERT_TRUE(screen.is_array()) << run.out;
    const int px = static_cast<int>(screen[0].get<float>());
    const int py = image.height - 1 - static_cast<int>(screen[1].get<float>());  // image rows run top-down
    ASSERT_TRUE(px > 40 && px < image.width - 40 && py > 80 && py < image.height - 80);
    const unsigned char* sand = image.At(px, py + 70);
    int differing = 0, total = 0;
    for (int y = py - 40; y <= py + 10; ++y) {
        for (int x = px - 12; x <= px + 12; ++x, ++total) differing += Difference(image.At(x, y), sand) > 60;
    }
    EXPECT_GT(differing, total / 8) << "player colours around (" << px << ", " << py << ")";
}

// The window opens on a worker thread while the game starts: a display that cannot be reached still ends the
// run at once, with the reason and a failing status.
TEST(WindowSmokeTest, AWindowThatCannotOpenEndsTheRunWithTheReason) {
    TempDir dir;
    const RunResult run = RunWindowed({"--seconds", "5", "--data-dir", dir.Path().string()},
                                      {"DISPLAY=:404", "SDL_VIDEODRIVER=x11"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("sandscan: window: SDL video could not start"), std::string::npos) << run.err;
}

}  // namespace
