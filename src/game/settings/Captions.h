#pragma once
// Captions for the moments the level tells by sound or colour alone, while the player has them on:
// a lock-on, incoming fire, time nearly up, and the level won or lost. Each shows for a few
// seconds of real time on the caption widget (inactive otherwise), the newest replacing the last.

#include <string>
#include <vector>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class Captions : public iron::Component {
public:
    iron::ObjectRef caption;                 // the widget; its Text (or a child's) shows the words
    iron::ObjectRef dialogs;                 // carries GameDialogs_KR38 and TimeController
    std::vector<iron::ObjectRef> launchers;  // the player's weapons (a seeker among them locks on)
    float nearlyUp = 15.0f;                  // seconds left that count as time nearly up
    float showFor = 3.0f;                    // seconds a caption stays

    void onFrame();

    // The caption shown now ("" when none).
    const std::string& shown() const { return shown_; }
    static void describe(iron::TypeBuilder<Captions>& t);

private:
    void show(const std::string& text);

    std::string shown_;
    double until_ = 0.0;
    bool locked_ = false, incoming_ = false, nearlyUpSaid_ = false, endSaid_ = false;
};

}  // namespace ironshift
