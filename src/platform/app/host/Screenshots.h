#pragma once
// Where a rendered run's screenshots go: frame-000120.png and the like in one folder, for the
// last frame and, when asked, every K-th frame. Beside them, index.txt names the scene each was
// taken in and, in a level, the level, one line a shot ("frame-000120.png<TAB>MainMenu3",
// "frame-000900.png<TAB>The City 1<TAB>Level 1"), so a folder of pictures says which are menus
// and which level is played.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Checked.h"
#include "platform/render/RgbaImage.h"

namespace iron {

class World;

// The game's name for the level on screen ("Level 3"; empty outside a level), for index.txt: a
// world service the app provides from the game's setup.
struct ShotLevel {
    std::function<std::string(World&)> name;
};

class Screenshots {
public:
    // `every` 0 takes the last frame only.
    Screenshots(std::filesystem::path folder, int every);

    // Whether running frames (before, after] passes a K-th frame: the frame that was rendered
    // after them is one to keep.
    bool dueBetween(int before, int after) const;
    // Writes `image` as the shot of game frame `frame` (creating the folder); fails when it
    // cannot. The same frame twice is written once.
    Checked<void> write(const RgbaImage& image, int frame) { return write(image, frame, {}); }
    // The same, noting the scene it shows (and the level, when there is one) in index.txt.
    Checked<void> write(const RgbaImage& image, int frame, const std::string& scene, const std::string& level = {});

    const std::filesystem::path& folder() const { return folder_; }
    const std::vector<std::filesystem::path>& written() const { return written_; }
    // The scene of each shot written, in the same order.
    const std::vector<std::string>& scenes() const { return scenes_; }

private:
    std::filesystem::path folder_;
    int every_;
    int lastFrame_ = -1;
    std::vector<std::filesystem::path> written_;
    std::vector<std::string> scenes_;
    std::vector<std::string> levels_;
};

}  // namespace iron
