#include "platform/render/RenderList.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Effects.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshRenderer.h"

namespace iron {

RenderList& RenderList::of(World& world) { return world.services().get<RenderList>(); }

RenderList* RenderList::find(const World& world) { return world.findSystem<RenderList>(); }

std::vector<RenderList::Entry>* RenderList::listFor(Component& c) {
    if (dynamic_cast<MeshRenderer*>(&c)) return &meshes_;
    if (dynamic_cast<BoxSetRenderer*>(&c)) return &boxSets_;
    if (dynamic_cast<DirectionalLight*>(&c)) return &lights_;
    if (dynamic_cast<Fog*>(&c)) return &fogs_;
    if (dynamic_cast<SkyGradient*>(&c)) return &skies_;
    if (dynamic_cast<MinimapView*>(&c)) return &minimaps_;
    if (dynamic_cast<Effect*>(&c)) return &effects_;
    return nullptr;
}

void RenderList::add(Component& c) {
    auto* drawable = dynamic_cast<Drawable*>(&c);
    std::vector<Entry>* list = listFor(c);
    if (drawable == nullptr || list == nullptr || drawable->listed_) return;
    drawable->listed_ = true;
    list->push_back({c.handle()});
    // Only a renderer reads the list, so in a run without one the entries of every unloaded
    // scene would pile up. Each time as many entries have been added as were alive at the last
    // sweep, the destroyed ones go: the list stays within twice what is alive, at a constant
    // cost per add.
    if (++addedSinceSweep_ >= sweepAfter_) {
        std::size_t alive = 0;
        for (std::vector<Entry>* l : {&meshes_, &boxSets_, &lights_, &fogs_, &skies_, &minimaps_, &effects_}) {
            std::erase_if(*l, [](const Entry& e) { return e.handle.get() == nullptr; });
            alive += l->size();
        }
        addedSinceSweep_ = 0;
        sweepAfter_ = std::max<std::size_t>(kMinSweep, alive);
    }
}

template <class T>
std::vector<T*> RenderList::live(std::vector<Entry>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    std::size_t kept = 0;
    for (Entry& e : list) {
        auto* c = static_cast<T*>(e.handle.get());
        if (c == nullptr) continue;  // destroyed
        if (!c->isActiveAndEnabled()) {
            c->listed_ = false;  // enabling it again lists it anew
            continue;
        }
        out.push_back(c);
        list[kept++] = e;
    }
    list.resize(kept);
    return out;
}

std::vector<MeshRenderer*> RenderList::meshes() { return live<MeshRenderer>(meshes_); }
std::vector<BoxSetRenderer*> RenderList::boxSets() { return live<BoxSetRenderer>(boxSets_); }
std::vector<DirectionalLight*> RenderList::lights() { return live<DirectionalLight>(lights_); }
std::vector<Fog*> RenderList::fogs() { return live<Fog>(fogs_); }
std::vector<SkyGradient*> RenderList::skies() { return live<SkyGradient>(skies_); }
std::vector<MinimapView*> RenderList::minimaps() { return live<MinimapView>(minimaps_); }
std::vector<Effect*> RenderList::effects() { return live<Effect>(effects_); }

void Drawable::onEnable() { RenderList::of(world()).add(*this); }

}  // namespace iron
