#pragma once
// Messages the player must see on screen, not only in the log: progress that could not be saved,
// for one. Engine services post them; the ui draws the ones still shown (for example as a banner
// at the top of the screen with a close button that calls dismiss). A world service: find it with
// world.services().find<Notices>().

#include <cstdint>
#include <string>
#include <vector>

namespace iron {

class Notices {
public:
    struct Notice {
        std::uint64_t id = 0;
        std::string text;
    };

    // Shows `text` until it is dismissed; a text that is already shown is not shown twice.
    // Returns the notice's id.
    std::uint64_t post(std::string text);
    // Hides a notice (the player closed it); unknown ids are ignored.
    void dismiss(std::uint64_t id);
    // The notices to draw, oldest first.
    const std::vector<Notice>& shown() const { return shown_; }
    // Changes with every post and dismiss, so a drawer can tell when to rebuild its widgets.
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<Notice> shown_;
    std::uint64_t nextId_ = 1;
    std::uint64_t revision_ = 0;
};

}  // namespace iron
