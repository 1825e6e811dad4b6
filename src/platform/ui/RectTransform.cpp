/*
 * Names the placement and canvas fields of the UI layout components for the type system; the three
 * placement types share RectPlacement's describeFields, so a field added there reaches them all.
 */
#include "platform/ui/RectTransform.h"
#include "platform/core/World.h"

namespace iron {

// The pivot keeps its value: with no offset and no size delta the rect equals the parent's
// whatever the pivot, so an 800 by 600 parent gives 800 by 600.
void RectTransform::fillParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.name("RectTransform");
    describeFields(t);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.name("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("compactBelow", &Canvas::compactBelow)
        .field("maxInterfaceScale", &Canvas::maxInterfaceScale);
}

void CompactPlacement::describe(TypeBuilder<CompactPlacement>& t) {
    t.name("CompactPlacement");
    describeFields(t);
}

void UprightPlacement::describe(TypeBuilder<UprightPlacement>& t) {
    t.name("UprightPlacement");
    describeFields(t);
}

}  // namespace iron

namespace iron {

void ScrollList::describe(TypeBuilder<ScrollList>& t) {
    t.name("ScrollList").field("spacing", &ScrollList::spacing).field("first", &ScrollList::first);
}

}  // namespace iron
