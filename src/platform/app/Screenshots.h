#pragma once
// Where a rendered run's screenshots go: frame-000120.png and the like in one folder, for the
// last frame and, when asked, every K-th frame. Beside them, index.txt names the scene each was
// taken in, one line a shot ("frame-000120.png<TAB>MainMenu3"), so a folder of pictures says
// which are menus and which are play.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Checked.h"
#include "platform/render/RgbaImage.h"

namespace iron {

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
    // The same, noting the scene it shows in index.txt.
    Checked<void> write(const RgbaImage& image, int frame, const std::string& scene);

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
};

}  // namespace iron
