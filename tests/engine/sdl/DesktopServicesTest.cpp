/*
 * Checks the desktop services that reach outside the program: opening web addresses and shared
 * files, saving pictures, PNG coding and the clipboard. The opening tests replace the system's
 * opener with a script that appends its arguments to opened.txt. The script runs in a process of
 * its own, so they wait for its lines with WaitForFile instead of reading the file at once. Tests
 * that touch files work in a TempFolder, and the one that changes environment variables restores
 * them through EnvGuard.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "SdlFixture.h"
#include "engine/backends/sdl/DesktopBrowser.h"
#include "engine/backends/sdl/DesktopGallery.h"
#include "engine/backends/sdl/DesktopShareSheet.h"
#include "engine/backends/sdl/PngCodec.h"
#include "engine/backends/sdl/SdlClipboard.h"

namespace {

using ::testing::IsEmpty;

using stylist_test::TempFolder;

// A stand-in opener that writes each argument it gets on a line of its own.
std::filesystem::path FakeOpener(const TempFolder& folder) {
    // Quoting "$@" keeps each argument whole, so an address with a space or shell syntax stays on
    // one line. The >> appends, so several opener processes can add to the same file. The chmod
    // below lets the script be started as a program.
    const auto script =
        folder.Write("opener.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" +
                                      (folder.Path() / "opened.txt").string() + "\"\n");
    ::chmod(script.c_str(), 0755);
    return script;
}

// Looks up to 200 times, 10 ms apart, so for about two seconds. Counting newlines means that a
// line still being written is not taken as complete, and a file that is not there yet reads as
// empty. Running out of tries gives an empty string, which fails the caller's comparison.
std::string WaitForFile(const std::filesystem::path& path, std::size_t lines) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        if (static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) >= lines) return all;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

TEST(DesktopBrowser, HandsOnlyWebAddressesToTheOpenerAsOneArgument) {
    TempFolder folder;
    engine::DesktopBrowser browser(FakeOpener(folder).string());
    // Shell syntax must arrive as it stands: the opener is not run through a shell.
    browser.OpenUrl("https://example.com/store?id=1;touch${IFS}x&b=$(id)");
    // Other schemes, something that looks like an option, the empty string, an address with a
    // space and one with no host: none may reach the opener, where it would add a line of its own.
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "-h", "", "https://a b", "http://"}) {
        browser.OpenUrl(refused);
    }
    // The scheme is matched in either case, and the address is passed on as written, not lowered.
    browser.OpenUrl("HTTP://example.com/");
    // Each address is opened by a process of its own, so the two may finish in either order.
    std::string opened = WaitForFile(folder.Path() / "opened.txt", 2);
    std::vector<std::string> lines;
    // The condition sets `end` to the next newline and stops when there is none; text after the
    // last newline is dropped.
    for (std::size_t start = 0, end; (end = opened.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(opened.substr(start, end - start));
    // Makes the order of arrival irrelevant; "HTTP" sorts before "https", as capitals have the
    // lower codes.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"HTTP://example.com/",
                                               "https://example.com/store?id=1;touch${IFS}x&b=$(id)"}));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x"));
}

TEST(DesktopShareSheet, OpensExistingFilesByAbsolutePath) {
    TempFolder folder;
    engine::DesktopShareSheet share(FakeOpener(folder).string());
    const auto picture = folder.Write("shared img.png", "png");
    share.ShareFile(folder.Path() / "missing.png", "s", "t");
    share.ShareFile(picture, "Stylist", "Stylist");
    // Only the picture's path is expected, as the missing file is passed over; its space must not
    // split it into two arguments.
    EXPECT_EQ(WaitForFile(folder.Path() / "opened.txt", 1), picture.string() + "\n");
}

TEST(DesktopGallery, SavesIntoTheAlbumFolderAndRefusesPathsOutOfIt) {
    TempFolder folder;
    engine::DesktopGallery gallery(folder.Path() / "Pictures");
    engine::Image image(2, 1);
    // Two pixels of four bytes each, an opaque red and a half see-through blue, so the round trip
    // below covers alpha too.
    image.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    const auto png = engine::EncodePngBytes(image);
    ASSERT_FALSE(png.empty());
    EXPECT_TRUE(gallery.SavePng("idol", "idol 2026-03-05-18-07-09.png", png));
    const auto saved = folder.Path() / "Pictures" / "idol" / "idol 2026-03-05-18-07-09.png";
    ASSERT_TRUE(std::filesystem::exists(saved));
    // What was saved reads back as the same picture.
    const auto back = engine::LoadImageFile(saved);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 2);
    EXPECT_EQ(back->rgba, image.rgba);
    EXPECT_TRUE(gallery.SavePng("idol", "idol 2026-03-05-18-07-09.png", png));  // same second: replaced

    // Album and file name must each be one plain, non-empty name; a bad one on either side refuses
    // the save.
    for (auto [album, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"..", "x.png"}, {"idol", "../x.png"}, {"a/b", "x.png"}, {"idol", ""}, {"", "x.png"}}) {
        EXPECT_FALSE(gallery.SavePng(album, name, png)) << album << " / " << name;
    }
    EXPECT_FALSE(gallery.SavePng("idol", "empty.png", {}));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x.png"));
}

// Puts an environment variable back as it was.
struct EnvGuard {
    std::string name;
    // Empty when the variable was not set, which differs from set to an empty string: the
    // destructor unsets the one and restores the other.
    std::optional<std::string> old;
    explicit EnvGuard(std::string n) : name(std::move(n)) {
        // Copied into a string, as a later setenv may change what getenv's pointer shows.
        if (const char* value = std::getenv(name.c_str())) old = value;
    }
    ~EnvGuard() {
        if (old) {
            ::setenv(name.c_str(), old->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
};

TEST(DesktopGallery, FindsThePicturesFolder) {
    // Taken before the first setenv, so the old values return however the test ends.
    EnvGuard home("HOME"), config("XDG_CONFIG_HOME"), pictures("XDG_PICTURES_DIR");
    TempFolder folder;
    folder.Write("config/user-dirs.dirs", "# made by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    ::setenv("HOME", folder.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder.Path() / "config").c_str(), 1);
    ::unsetenv("XDG_PICTURES_DIR");
    // With the variable unset, the folder comes from user-dirs.dirs under XDG_CONFIG_HOME, with
    // $HOME filled in.
    EXPECT_EQ(engine::DesktopGallery::PicturesFolder(), folder.Path() / "Bilder");
    ::setenv("XDG_PICTURES_DIR", "/srv/pictures", 1);
    // The variable wins over the file, which is still there.
    EXPECT_EQ(engine::DesktopGallery::PicturesFolder(), "/srv/pictures");
    ::unsetenv("XDG_PICTURES_DIR");
    std::filesystem::remove(folder.Path() / "config/user-dirs.dirs");
    // With neither to go by, it falls back to Pictures under HOME.
    EXPECT_EQ(engine::DesktopGallery::PicturesFolder(), folder.Path() / "Pictures");
}

TEST(PngCodec, RejectsWhatIsNotAPicture) {
    EXPECT_FALSE(engine::DecodeImageBytes({}).has_value());
    // Begins as a PNG does but breaks off, so looking at the first bytes is not enough.
    EXPECT_FALSE(engine::DecodeImageBytes({0x89, 'P', 'N', 'G', 1, 2, 3}).has_value());
    EXPECT_THAT(engine::EncodePngBytes(engine::Image()), IsEmpty());
    engine::Image shortPixels(4, 4);
    // A 4 x 4 picture needs 4 * 4 * 4 = 64 bytes; with only 3, the encoder must give up rather
    // than read past the end.
    shortPixels.rgba.resize(3);
    EXPECT_THAT(engine::EncodePngBytes(shortPixels), IsEmpty());
}

// The desktop clipboard holds what was copied, Korean included; what another
// program left there reaches the game as whole, visible characters only.
TEST(SdlClipboard, CopiesAndPastesTextOfTheSession) {
    // Must stay open for the whole test, as the clipboard works through SDL.
    auto session = engine::SdlSession::Open({"test", 640, 960, true, false});
    ASSERT_NE(session, nullptr);
    engine::SdlClipboard clipboard;
    ASSERT_TRUE(clipboard.SetText("1ABC 코디"));
    EXPECT_EQ(clipboard.GetText(), std::optional<std::string>("1ABC 코디"));
    ASSERT_TRUE(clipboard.SetText("CODE\r\n\x01"));
    // The line break and the control byte 0x01 are dropped on the way in.
    EXPECT_EQ(clipboard.GetText(), std::optional<std::string>("CODE"));
    ASSERT_TRUE(clipboard.SetText(""));
    // An empty clipboard reads as no text at all, not as an empty string.
    EXPECT_EQ(clipboard.GetText(), std::nullopt);
}

}  // namespace
