#ifdef RINGSIDE_HAS_DESKTOP

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stb_image.h>
#include <string>
#include <sys/wait.h>

namespace ringside {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int Width = 0;
    int Height = 0;
    std::shared_ptr<unsigned char> Pixels; // RGB rows, top row first

    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = Pixels.get() + (static_cast<std::size_t>(y) * Width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Pixels in a box of fractions of the picture that satisfy the test.
    template <typename Test> int Count(float x0, float y0, float x1, float y1, Test test) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * Height); y < static_cast<int>(y1 * Height); ++y) {
            for (int x = static_cast<int>(x0 * Width); x < static_cast<int>(x1 * Width); ++x) {
                const auto [r, g, b] = At(x, y);
                n += test(r, g, b) ? 1 : 0;
            }
        }
        return n;
    }
};

// Runs the real program in a window of the offscreen video driver (no X server needed) and loads
// the screenshot it wrote.
class WindowShot : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ringside-shot-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program in the window with these arguments; its output, or "" with skipped_ set when no
    // GL context can be made here.
    std::string Run(const std::string& arguments) {
        const std::string suppressions = (fs::path(__FILE__).parent_path() / "lsan.supp").string();
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" + suppressions +
            " " + RINGSIDE_BINARY + " --data-dir " + (dir_ / "data").string() + " " + arguments + " 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            ADD_FAILURE() << "cannot run " << command;
            return {};
        }
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) {
            output += buffer.data();
        }
        const int status = ::pclose(pipe);
        lastOutput_ = output;
        if (output.find("cannot open the window") != std::string::npos) {
            skipped_ = true;
            return {};
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << output;
        return output;
    }

    // Empty optional picture with the test skipped when no GL context can be made here.
    Picture Shoot(const std::string& name, const std::string& arguments) {
        const fs::path png = dir_ / name;
        const std::string output = Run("--screenshot " + png.string() + " " + arguments);
        if (skipped_) {
            return {};
        }
        Picture picture;
        int channels = 0;
        unsigned char* data = stbi_load(png.string().c_str(), &picture.Width, &picture.Height, &channels, 3);
        EXPECT_NE(data, nullptr) << "no PNG written: " << output;
        if (data) {
            picture.Pixels.reset(data, [](unsigned char* p) { stbi_image_free(p); });
        }
        return picture;
    }

    bool skipped_ = false;
    std::string lastOutput_;
    fs::path dir_;
};

bool Near(int v, int target, int tolerance) {
    return std::abs(v - target) <= tolerance;
}

TEST_F(WindowShot, FirstFightFrameShowsArenaFightersAndInterface) {
    const Picture p = Shoot("calm.png", "--frames 180");
    if (skipped_) {
        GTEST_SKIP() << "no OpenGL context here: " << lastOutput_;
    }
    ASSERT_TRUE(p.Pixels);
    ASSERT_EQ(p.Width, 540);
    ASSERT_EQ(p.Height, 960);

    // The player's bar (green, top left) and the tap-to-play prompt: white letters with a dark outline.
    EXPECT_GT(p.Count(0.04f, 0.04f, 0.44f, 0.07f,
                      [](int r, int g, int b) { return g > 110 && g > 2 * r && g > 2 * b; }),
              1000);
    const auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    const auto outline = [](int r, int g, int b) { return r < 40 && g < 40 && b < 50; };
    EXPECT_GT(p.Count(0.2f, 0.67f, 0.8f, 0.74f, white), 500);
    EXPECT_GT(p.Count(0.2f, 0.67f, 0.8f, 0.74f, outline), 300);

    // The player stands on the left of the frame, above the prompt: blue head and gloves in the upper band,
    // blue shorts in the lower one, and (a mirrored view would show it) little blue on the right. The enemy's
    // looks change from level to level and the red ropes cross both sides, so only the player's blue is
    // compared.
    const auto blue = [](int r, int g, int b) { return b > 90 && b > r * 2 && b > g * 2; };
    const int headLeft = p.Count(0.0f, 0.38f, 0.5f, 0.52f, blue);
    const int shortsLeft = p.Count(0.0f, 0.52f, 0.5f, 0.66f, blue);
    const int blueRight = p.Count(0.5f, 0.25f, 1.0f, 0.66f, blue);
    EXPECT_GT(headLeft, 1500) << "head " << headLeft << " shorts " << shortsLeft << " right " << blueRight;
    EXPECT_GT(shortsLeft, 1500);
    EXPECT_GT(headLeft + shortsLeft, blueRight * 4);
}

TEST_F(WindowShot, WiderWindowKeepsTheLayoutOnScreen) {
    const Picture p = Shoot("wide.png", "--frames 60 --width 800 --height 900");
    if (skipped_) {
        GTEST_SKIP() << "no OpenGL context here: " << lastOutput_;
    }
    ASSERT_TRUE(p.Pixels);
    ASSERT_EQ(p.Width, 800);
    ASSERT_EQ(p.Height, 900);
    // The reference layout is fitted by height: both bars still sit in the top corners.
    const auto green = [](int r, int g, int b) { return g > 110 && g > 2 * r && g > 2 * b; };
    EXPECT_GT(p.Count(0.0f, 0.0f, 0.35f, 0.1f, green), 500);
    EXPECT_GT(
        p.Count(0.65f, 0.0f, 1.0f, 0.1f, [](int r, int g, int b) { return r > 180 && g < 100 && b < 100; }),
        500);
}

// A landscape request opens the portrait window of its height, says so, and lays the game out as on a
// phone: the bars across the top and the knock-out meter whole on the right while aiming.
TEST_F(WindowShot, LandscapeRequestOpensThePortraitWindowOfItsHeight) {
    const Picture p = Shoot("landscape.png", "--frames 200 --autoplay perfect --width 1280 --height 720");
    if (skipped_) {
        GTEST_SKIP() << "no OpenGL context here: " << lastOutput_;
    }
    ASSERT_TRUE(p.Pixels);
    EXPECT_EQ(p.Width, 405);
    EXPECT_EQ(p.Height, 720);
    EXPECT_NE(lastOutput_.find("plays in portrait: the window opens 405 x 720 instead of 1280 x 720"),
              std::string::npos)
        << lastOutput_;
    const auto green = [](int r, int g, int b) { return g > 110 && g > 2 * r && g > 2 * b; };
    EXPECT_GT(p.Count(0.0f, 0.0f, 0.45f, 0.08f, green), 1000);
    const auto koYellow = [](int r, int g, int b) { return r > 220 && Near(g, 215, 30) && b < 100; };
    EXPECT_GT(p.Count(0.8f, 0.2f, 1.0f, 0.32f, koYellow), 50);
}

TEST_F(WindowShot, ScriptedTapThroughTheWindowLoopOpensTheAimingInterface) {
    const Picture calm = Shoot("calm.png", "--frames 200");
    if (skipped_) {
        GTEST_SKIP() << "no OpenGL context here: " << lastOutput_;
    }
    const Picture aiming = Shoot("aim.png", "--frames 200 --autoplay perfect");
    ASSERT_TRUE(calm.Pixels && aiming.Pixels);
    // The knock-out meter's yellow "KO" sign, right side, shows only while aiming.
    const auto koYellow = [](int r, int g, int b) { return r > 220 && Near(g, 215, 30) && b < 100; };
    EXPECT_EQ(calm.Count(0.8f, 0.2f, 1.0f, 0.32f, koYellow), 0);
    EXPECT_GT(aiming.Count(0.8f, 0.2f, 1.0f, 0.32f, koYellow), 100);
    // The prompt is gone once tapped.
    const auto white = [](int r, int g, int b) { return r > 245 && g > 245 && b > 245; };
    EXPECT_GT(calm.Count(0.2f, 0.67f, 0.8f, 0.74f, white), 500);
    EXPECT_LT(aiming.Count(0.2f, 0.67f, 0.8f, 0.74f, white), 50);
}

// The frame benchmark tells what the frames asked of the GPU: a fight frame is a dozen draws of tens of
// thousands of triangles, and its fragments cover the screen a few times over.
TEST_F(WindowShot, FrameBenchReportsDrawCallsTrianglesAndFragments) {
    const std::string output = Run("--bench-frames 30 --autoplay perfect");
    if (skipped_) {
        GTEST_SKIP() << "no OpenGL context here: " << lastOutput_;
    }
    const auto figure = [&](const std::string& before, std::size_t from = 0) {
        const std::size_t at = output.find(before, from);
        return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + before.size());
    };
    EXPECT_GT(figure("draw calls:  median "), 5.0) << output;
    EXPECT_GT(figure("triangles median "), 5000.0) << output;
    const double fragments = figure("fragments per pixel: median ");
    EXPECT_GT(fragments, 0.8) << output;
    EXPECT_LT(fragments, 8.0) << output;
    // Every pass is counted, the interface's included.
    EXPECT_GT(figure("interface ", output.find("fragments per pixel by pass")), 0.01) << output;
}

} // namespace
} // namespace ringside

#endif
