/*
 * Finds the topmost enabled modal in a list of laid-out elements, where later entries lie on top,
 * and tells what it covers. Nothing is kept between calls, so an index holds only for the list it
 * came from.
 */
#include "platform/ui/ModalLayer.h"

#include <algorithm>

#include "platform/core/World.h"

namespace iron {

namespace {

bool isModal(const UiElement& e) {
    const SceneObject* o = e.object.get();
    if (o == nullptr) return false;
    for (const Ref<ModalLayer>& m : o->getComponents<ModalLayer>()) {
        if (m->enabled()) return true;
    }
    return false;
}

}  // namespace

void ModalLayer::describe(TypeBuilder<ModalLayer>& t) { t.name("ModalLayer"); }

std::size_t inputFloor(const std::vector<UiElement>& elements) {
    const auto top = std::find_if(elements.rbegin(), elements.rend(), isModal);
    // With five elements and the modal at index 2, rend() - top is 3, giving 2.
    return top == elements.rend() ? 0 : static_cast<std::size_t>(elements.rend() - top - 1);
}

bool modalOpen(const std::vector<UiElement>& elements) { return std::any_of(elements.begin(), elements.end(), isModal); }

bool underModal(const std::vector<UiElement>& elements, const ObjectRef& object) {
    const std::size_t floor = inputFloor(elements);
    for (std::size_t i = 0; i < floor; ++i) {
        if (elements[i].object == object) return true;
    }
    return false;
}

}  // namespace iron
