// `make play` on a machine without a display (tools/play-offscreen.sh): the game plays itself from
// the launch scene into the level, and the pictures it keeps show play, not only menus.

#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/host/DataFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Quantised colours in the picture: an empty or flat frame has a few dozen, the lit city hundreds.
std::size_t coloursIn(const fs::path& png, int& width) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 3);
    if (pixels == nullptr) return 0;
    std::set<int> colours;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels + i * 3;
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
    stbi_image_free(pixels);
    width = w;
    return colours.size();
}

TEST(PlayOffscreen, TheDemoPlaysIntoTheLevelAndItsPicturesShowPlay) {
    auto folder = iron::DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    const fs::path out = folder->path() / "play";
    // Short and small: the menus take about 20 s of game time, the level shows from then on.
    std::string script = std::string(IRONSHIFT_TEST_DIR) + "/../tools/play-offscreen.sh";
    std::string program = IRONSHIFT_PROGRAM, outArg = out.string(), bash = "bash";
    std::vector<std::string> env = {"PLAY_FRAMES=1500", "PLAY_EVERY=300", "PLAY_SIZE=480x270"};
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {bash.data(), script.data(), program.data(), outArg.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawnp(&pid, "bash", nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the script failed";

    std::ifstream index(out / "screenshots" / "index.txt");
    ASSERT_TRUE(index) << "no index of the screenshots";
    std::vector<std::pair<std::string, std::string>> shots;
    for (std::string line; std::getline(index, line);) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        shots.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    ASSERT_EQ(shots.size(), 5u) << "a shot every 300 of 1500 frames";
    EXPECT_NE(shots.front().second, "The City 1") << "it starts in the menus";
    EXPECT_EQ(shots.front().second.find('\t'), std::string::npos) << "a menu has no level: " << shots.front().second;
    EXPECT_EQ(shots.back().second, "The City 1\tLevel 1") << "it reaches the level, and says which";

    int width = 0;
    // The menus are no measure any more: the mode tiles and the house ads show pictures of the city.
    const std::size_t play = coloursIn(out / "screenshots" / shots.back().first, width);
    EXPECT_EQ(width, 480);
    EXPECT_GT(play, 150u) << "the level's picture is the lit city, not an empty frame: " << play << " colours";
    EXPECT_TRUE(fs::exists(out / "play.webm"));
    EXPECT_TRUE(fs::exists(out / "preview.gif"));
}

}  // namespace
