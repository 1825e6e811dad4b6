/*
 * Works out a camera offset from scratch each late frame. It goes through the world's effect list,
 * weighs each recent explosion by distance and age, keeps the largest result and writes it as a
 * sine-driven offset to the Camera found in onStart(). Without that camera the frame does nothing.
 */
#include "game/world/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Effects.h"
#include "platform/storage/SettingsStore.h"

namespace ironshift {

void CameraShake::onStart() {
    camera_ = getComponent<iron::Camera>();
    readReduceMotion();
}

void CameraShake::readReduceMotion() {
    iron::SettingsStore* store = world().services().find<iron::SettingsStore>();
    // Without a store, shaking stays allowed.
    reduceMotion_ = store != nullptr && store->getInt(kReduceMotionKey) == 1;
}

void CameraShake::onLateFrame() {
    iron::Camera* camera = camera_.get();
    if (camera == nullptr) return;
    readReduceMotion();
    amount_ = 0.0f;
    if (!reduceMotion_ && reach > 0.0f && seconds > 0.0f) {
        const glm::vec3 eye = transform().position();
        // The strongest of the blasts going off nearby; each fades out over `seconds`.
        if (iron::RenderList* list = iron::RenderList::find(world())) {
            for (const iron::Effect* e : list->effects()) {
                if (dynamic_cast<const iron::ExplosionEffect*>(e) == nullptr || e->age() >= seconds) continue;
                const float near = 1.0f - glm::distance(e->transform().position(), eye) / reach;
                if (near <= 0.0f) continue;
                // The two skips above keep both fading factors over 0. With the default fields, a
                // blast 9 metres away and 0.15 seconds old gives 0.45 * 0.8 * 0.667, about 0.24.
                amount_ = std::max(amount_, strength * near * (1.0f - e->age() / seconds));
            }
        }
    }
    phase_ += time().deltaTime;
    // Two unrelated rates side to side and up and down: a rattle, not a sway.
    camera->shake = amount_ > 0.0f ? amount_ * glm::vec3(std::sin(phase_ * 71.0f), std::sin(phase_ * 53.0f + 1.3f), 0.0f) : glm::vec3(0.0f);
}

void CameraShake::onDisable() {
    // The offset lives on the camera and onLateFrame() no longer refreshes it, so the view could
    // otherwise stay displaced.
    if (iron::Camera* camera = camera_.get()) camera->shake = glm::vec3(0.0f);
}

void CameraShake::describe(iron::TypeBuilder<CameraShake>& t) {
    t.name("CameraShake")
        .field("reach", &CameraShake::reach)
        .field("strength", &CameraShake::strength)
        .field("seconds", &CameraShake::seconds)
        .computed("amount", [](const CameraShake& s) { return s.amount(); });
}

}  // namespace ironshift
