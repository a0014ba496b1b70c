// Signs in as a new guest from the title screen against the real server,
// walks to a few screens and saves each as a PNG; each must show something,
// and the widgets that screen is about must be drawn where the layout puts them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/backends/sdl/PngCodec.h"
#include "tests/server/support/TestServer.h"

namespace {

namespace fs = std::filesystem;

struct Rgba {
    int r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The pixel under a design point (centre origin, y up) of a 640 x 960 picture.
Rgba At(const engine::Image& image, float x, float y) {
    const int px = static_cast<int>(x + image.width / 2.0f);
    const int py = static_cast<int>(image.height / 2.0f - y);
    const std::size_t i = (static_cast<std::size_t>(py) * image.width + px) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

// Distinct colours in a coarse sample: a blank or one-colour picture has one or two.
std::size_t Colours(const engine::Image& image) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < image.height; y += 7) {
        for (int x = 0; x < image.width; x += 7) {
            const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
            seen.insert(static_cast<std::uint32_t>(image.rgba[i] << 24 | image.rgba[i + 1] << 16 |
                                                   image.rgba[i + 2] << 8 | image.rgba[i + 3]));
        }
    }
    return seen.size();
}

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.Error();
        shots = STYLIST_SHOTS_DIR;
        fs::create_directories(shots);
        work = fs::path(server.Folder()) / "client";
        fs::create_directories(work / "data");
        std::ofstream(work / "client.json") << "{\"server_url\": \"" << server.Url()
                                            << "\", \"cipher_key\": \"" << server.CipherKey() << "\"}";
    }

    int Play(const std::string& script) {
        std::ofstream(work / "shots.script") << script;
        const std::string program = std::string(std::getenv("STYLIST_BIN_DIR")) + "/stylist";
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy STYLIST_RENDERER=software '" + program +
            "' --settings '" + (work / "client.json").string() + "' --data-dir '" + (work / "data").string() +
            "' --device-id shots-device --language en" + " --resources '" STYLIST_SOURCE_ROOT "' --script '" +
            (work / "shots.script").string() + "' > '" + (work / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(work / "out.txt");
        output.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    engine::Image Shot(const std::string& name) {
        auto image = engine::LoadImageFile(shots / name);
        EXPECT_TRUE(image.has_value()) << name;
        if (!image) return engine::Image(640, 960);
        EXPECT_EQ(image->width, 640);
        EXPECT_EQ(image->height, 960);
        EXPECT_GT(Colours(*image), 16u) << name << " looks blank";
        return *image;
    }

    servertest::TestServer server;
    fs::path shots;
    fs::path work;
    std::string output;
};

TEST_F(ScreenshotTest, TitleDressingRoomPurchaseAndOptions) {
    const std::string dir = shots.string() + "/";
    const std::string script =
        "wait 1\n"
        "screenshot " +
        dir +
        "title.png\n"
        "press-path LoginWindow  100/GuestButton\n"
        "wait-state SELECTCHAR 10\n"
        "wait-link\n"
        "sleep 1\n"
        "screenshot " +
        dir +
        "dressing-room.png\n"
        // The last slot of the first tab's list (its first sub-category, six items) is an item to buy.
        "press-child 711 " +
        std::string(std::getenv("STYLIST_SHOT_ITEM") ? std::getenv("STYLIST_SHOT_ITEM") : "5") +
        "\n"
        "wait 0.5\n"
        "expect-visible 400\n"
        "screenshot " +
        dir +
        "purchase.png\n"
        "press 402\n"
        "wait 0.5\n"
        "press 733\n"
        "wait 1\n"
        "expect-visible 2200\n"
        "screenshot " +
        dir +
        "options.png\n"
        "quit\n";
    ASSERT_EQ(Play(script), 0) << output;

    const engine::Image title = Shot("title.png");
    const engine::Image room = Shot("dressing-room.png");
    const engine::Image purchase = Shot("purchase.png");
    const engine::Image options = Shot("options.png");

    // The guest sign-in control on the title picture, gone in the dressing room.
    EXPECT_NE(At(title, 0, -330), At(room, 0, -330));
    // The currency panel (its jewel mark) shows in the dressing room, not on the title.
    EXPECT_NE(At(room, -44, 436), At(title, -44, 436));
    // The confirmation's Yes and No buttons are drawn over the room.
    EXPECT_NE(At(purchase, -120, -162), At(room, -120, -162));
    EXPECT_NE(At(purchase, 120, -162), At(room, 120, -162));
    // The options window's switches.
    EXPECT_NE(At(options, 140, 150), At(room, 140, 150));
    EXPECT_NE(At(options, 140, 50), At(room, 140, 50));
}

}  // namespace
