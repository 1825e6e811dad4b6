#pragma once
// The world's drawable components, kept as weak handles so the renderer walks only what draws.
// Components add themselves when enabled; entries whose component is gone or no longer active
// and enabled drop out the next time the list is read, so disabling costs nothing at once.

#include <vector>

#include "platform/core/ComponentKit.h"
#include "platform/core/EngineRegistry.h"
#include "platform/render/StaticBatch.h"

namespace iron {

class MeshRenderer;
class BoxSetRenderer;
class DirectionalLight;
class Fog;
class SkyGradient;
class MinimapView;
class Effect;

class RenderList : public System {
public:
    // The world's list (installed with the engine's systems).
    static RenderList& of(World& world);
    // The world's list, or nullptr in a world without the engine's systems.
    static RenderList* find(const World& world);

    // Adds a component once (a second add while it is listed does nothing).
    void add(Component& c);

    // The listed components of one kind that are active and enabled now.
    std::vector<MeshRenderer*> meshes();
    std::vector<BoxSetRenderer*> boxSets();
    std::vector<DirectionalLight*> lights();
    std::vector<Fog*> fogs();
    std::vector<SkyGradient*> skies();
    std::vector<MinimapView*> minimaps();
    std::vector<Effect*> effects();

    // Whether drawables marked `detail` (the fuller look: lit windows, lamp pools, falling snow,
    // fire and trails) are drawn; on unless switched off, to weigh what they cost or to spare a
    // slow machine.
    void setDetail(bool on) { detail_ = on; }
    bool detail() const { return detail_; }
    // The merged mesh of the fixed detail, kept from frame to frame.
    StaticBatchCache& staticBatches() { return staticBatches_; }

private:
    struct Entry {
        ComponentHandle handle;
    };
    std::vector<Entry>* listFor(Component& c);
    // Drops entries that are gone or inactive, returns the rest.
    template <class T>
    std::vector<T*> live(std::vector<Entry>& list);

    std::vector<Entry> meshes_, boxSets_, lights_, fogs_, skies_, minimaps_, effects_;
    static constexpr std::size_t kMinSweep = 1024;
    std::size_t addedSinceSweep_ = 0;
    std::size_t sweepAfter_ = kMinSweep;
    bool detail_ = true;
    StaticBatchCache staticBatches_;
};

// Base of every drawable component: remembers whether it sits in the world's render list.
class Drawable : public Component {
public:
    void onEnable();

private:
    friend class RenderList;
    bool listed_ = false;
};

}  // namespace iron
