#pragma once
// One-line notices for the player ("Progress cannot be saved ..."): any part of the engine posts
// one through the world's services, and the widget renderer shows the newest over everything
// else, centred near the top of the screen, for its time in real seconds (pausing does not hold
// it; the renderer counts them down). Headless runs keep them for tests to read.
//
//     if (auto* board = world.services().find<NoticeBoard>()) board->post("Progress cannot be saved");

#include <optional>
#include <string>
#include <vector>

namespace iron {

class World;

class NoticeBoard {
public:
    // Shows `message` for `seconds` of real time; the same text again restarts its time.
    void post(std::string message, float seconds = 5.0f);
    // Counts the shown notices down by `realDt` seconds and drops the ones whose time is over.
    void advance(float realDt);
    // The newest notice still shown.
    std::optional<std::string> current() const;
    // Every notice still shown, oldest first.
    std::vector<std::string> shown() const;

    // The world's board (installed with the engine's systems).
    static NoticeBoard& of(World& world);

private:
    struct Notice {
        std::string message;
        float remaining;
    };
    std::vector<Notice> notices_;
};

}  // namespace iron
