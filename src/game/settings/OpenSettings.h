#pragma once
// The main menu's Settings button: a click, then the settings screen's scene.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class OpenSettings : public iron::Component {
public:
    iron::AudioClip buttonSound;

    void Open();

    static void describe(iron::TypeBuilder<OpenSettings>& t);
};

// Registers the settings screen's components.
void registerSettingsTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
