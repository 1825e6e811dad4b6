/*
 * Finds the tagged camera afresh on each call, so the backdrop answer follows scene changes
 * without stored state.
 */
#include "platform/render/BackdropView.h"

#include "platform/core/World.h"

namespace iron {

void BackdropView::describe(TypeBuilder<BackdropView>& t) { t.name("BackdropView"); }

bool backdropShown(const World& world) {
    const ObjectRef camera = world.findWithTag("MainCamera");
    const SceneObject* o = camera.get();
    // An inactive camera gives no backdrop, even while its marker component is enabled.
    if (o == nullptr || !o->activeInHierarchy()) return false;
    const Ref<BackdropView> view = o->getComponent<BackdropView>();
    return view && view->enabled();
}

}  // namespace iron
